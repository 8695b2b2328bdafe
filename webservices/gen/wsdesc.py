"""Reading and checking the web-service description (see webservices/desc/FORMAT.md).

read_description() turns the *.def files into a Description: namespaces, types, services and
bindings with every reference resolved, each binding's type set derived from its operations,
and every rule of the format checked. All faults are collected and raised together as
DescriptionError, each with its file and line.
"""

import os
import re

PRIMITIVES = ("int", "long", "double", "boolean", "decimal", "dateTime", "string", "anyType")
# Value types may carry "?"; the others are always nillable.
VALUE_PRIMITIVES = ("int", "long", "double", "boolean", "decimal", "dateTime")
ALWAYS_NILLABLE_PRIMITIVES = ("string", "anyType")

SETTINGS = ("datacontract-root", "service-namespace", "arrays-host", "message-host")
EXPECT_KEYS = ("ops", "contracts", "enums", "arrays", "methodinfos", "paraminfos", "typeinfos",
               "classes", "arrayitems", "numbered")
TOTALS_KEYS = ("contracts", "shared", "pairs", "plain", "numbered", "required", "enums",
               "values", "arrays")

CPP_KEYWORDS = frozenset("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq final override import module
NULL EOF TRUE FALSE errno assert stdin stdout stderr offsetof
""".split())
# Names the generated code itself uses inside a binding's namespace.
RESERVED_IN_UNIT = frozenset(("rtti", "Initialize", "Finalize", "std", "soap"))

IDENT_RE = re.compile(r"[A-Za-z][A-Za-z0-9_]*\Z")
GUID_RE = re.compile(r"\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                     r"[0-9A-Fa-f]{12}\}\Z")
OP_RE = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*\((.*)\)\s*->\s*(\S+)\Z")


class DescriptionError(Exception):
    def __init__(self, faults):
        super().__init__("\n".join(faults))
        self.faults = faults


class Loc:
    def __init__(self, path, line):
        self.path, self.line = path, line

    def __str__(self):
        return "%s:%d" % (self.path, self.line)


class Namespace:
    def __init__(self, alias, name, suffix, loc):
        self.alias, self.name, self.suffix, self.loc = alias, name, suffix, loc
        self.kind = {"@arrays": "arrays", "@message": "message"}.get(name, "datacontract")
        self.uri = None


class TypeRef:
    """A written type: a primitive word, or a declaration once resolved."""

    def __init__(self, text, nillable, loc):
        self.text, self.nillable, self.loc = text, nillable, loc
        self.prim = text if text in PRIMITIVES else None
        self.decl = None

    @property
    def kind(self):
        return "prim" if self.prim else self.decl.kind

    def is_value(self):
        return (self.prim in VALUE_PRIMITIVES) or (self.decl is not None and self.decl.kind == "enum")

    def xml_name(self):
        return self.prim if self.prim else self.decl.xml


class Field:
    def __init__(self, name, tref, loc):
        self.name, self.type, self.loc = name, tref, loc
        self.required = False

    @property
    def options(self):
        t = self.type
        nillable = (not t.is_value()) or t.nillable
        return (0 if self.required else 1) | (4 if nillable else 0)


class Decl:
    """An enumeration, array, byte stream or contract (form: contract, envelope or page)."""

    def __init__(self, kind, ns_alias, xml, loc):
        self.kind, self.ns_alias, self.xml, self.loc = kind, ns_alias, xml, loc
        self.ns = None
        self.index = 0          # position in the description
        self.values = []        # enum: (ident, wire, loc)
        self.item = None        # array: TypeRef
        self.fields = []        # contract: Field
        self.form = "contract"
        self.service_order = False
        self.required = False
        self.payload = None     # envelope / page: TypeRef
        self.bindings = []      # ids of the bindings that declare it, in binding order

    @property
    def key(self):
        return (self.ns.name if self.ns else self.ns_alias, self.xml)

    def item_element(self):
        """The item element name of an array type."""
        return self.item.xml_name() if self.item else None


class Param:
    def __init__(self, name, tref, loc):
        self.name, self.type, self.loc = name, tref, loc


class Operation:
    def __init__(self, name, params, result, loc):
        self.name, self.params, self.result, self.loc = name, params, result, loc


class Binding:
    def __init__(self, ident, unit, interface, guid, loc):
        self.id, self.unit, self.interface, self.guid, self.loc = ident, unit, interface, guid, loc
        self.expect = None      # {key: n}
        self.expect_loc = None
        self.names = {}         # (alias, xml) -> ([names], loc)
        self.ops = []
        self.types = []         # Decl, in description order
        self.type_names = {}    # Decl -> name (contract: contract class name)
        self.element_names = {}  # contract Decl -> element class name

    def name_of(self, decl):
        return self.type_names[decl]


class Description:
    def __init__(self):
        self.settings = {}
        self.namespaces = {}    # alias -> Namespace
        self.decls = []
        self.by_key = {}        # (ns name, xml) -> Decl
        self.services = {}      # binding id -> [Operation]
        self.service_locs = {}
        self.bindings = []
        self.totals = None
        self.totals_loc = None

    def enums(self):
        return [d for d in self.decls if d.kind == "enum"]

    def arrays(self):
        return [d for d in self.decls if d.kind in ("array", "bytes")]

    def contracts(self):
        return [d for d in self.decls if d.kind == "contract"]


# ---- reading ----------------------------------------------------------------------------------

def tokenize(text, loc, faults):
    """Splits a line into words; a quoted text (with its prefix) stays one word; # ends it."""
    words, word, quoted, has_word = [], "", False, False
    for ch in text:
        if quoted:
            word += ch
            if ch == '"':
                quoted = False
        elif ch == '"':
            word += ch
            quoted = has_word = True
        elif ch == "#":
            break
        elif ch.isspace():
            if has_word:
                words.append(word)
            word, has_word = "", False
        else:
            word += ch
            has_word = True
    if quoted:
        faults.append("%s: unterminated quoted text" % loc)
    if has_word:
        words.append(word)
    return words


def parse_type(text, loc):
    nillable = text.endswith("?")
    if nillable:
        text = text[:-1]
    return TypeRef(text, nillable, loc)


def parse_pairs(words, keys, loc, faults, what):
    result = {}
    for w in words:
        m = re.match(r"([a-z-]+)=(\d+)\Z", w)
        if not m:
            faults.append("%s: %s: expected key=number, found %r" % (loc, what, w))
            continue
        k, v = m.group(1), int(m.group(2))
        if k not in keys:
            faults.append("%s: %s: unknown key %r (known: %s)" % (loc, what, k, ", ".join(keys)))
        elif k in result:
            faults.append("%s: %s: key %r given twice" % (loc, what, k))
        else:
            result[k] = v
    return result


def read_files(paths):
    desc = Description()
    faults = []
    block = None  # (kind, object)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, raw in enumerate(lines, 1):
            loc = Loc(path, number)
            words = tokenize(raw, loc, faults)
            if not words:
                continue
            indented = raw[:1].isspace()
            if indented:
                if block is None:
                    faults.append("%s: indented line outside a block" % loc)
                else:
                    read_block_line(desc, block, raw, words, loc, faults)
                continue
            block = read_statement(desc, words, raw, loc, faults)
    return desc, faults


def split_ref(text, loc, faults):
    if ":" not in text:
        faults.append("%s: expected ALIAS:XmlName, found %r" % (loc, text))
        return None, text
    alias, xml = text.split(":", 1)
    if not IDENT_RE.match(xml):
        faults.append("%s: not a valid XML name: %r" % (loc, xml))
    return alias, xml


def new_decl(desc, kind, ref, loc, faults):
    alias, xml = split_ref(ref, loc, faults)
    d = Decl(kind, alias, xml, loc)
    d.index = len(desc.decls)
    desc.decls.append(d)
    return d


def read_statement(desc, words, raw, loc, faults):
    kw, args = words[0], words[1:]

    def need(n, usage):
        if len(args) < n:
            faults.append("%s: %s: expected %s" % (loc, kw, usage))
            return False
        return True

    if kw == "setting":
        if not need(2, "setting KEY VALUE") or len(args) != 2:
            if len(args) > 2:
                faults.append("%s: setting: expected one value" % loc)
            return None
        key, value = args
        if key not in SETTINGS:
            faults.append("%s: unknown setting %r (known: %s)" % (loc, key, ", ".join(SETTINGS)))
        elif key in desc.settings:
            faults.append("%s: setting %r given twice" % (loc, key))
        else:
            desc.settings[key] = value
        return None
    if kw == "ns":
        if not need(2, "ns ALIAS NAME [suffix=S]"):
            return None
        alias, name, rest = args[0], args[1], args[2:]
        suffix = None
        for w in rest:
            if w.startswith("suffix="):
                suffix = w[len("suffix="):]
            else:
                faults.append("%s: ns: unexpected %r" % (loc, w))
        if alias in desc.namespaces:
            faults.append("%s: namespace alias %r declared twice" % (loc, alias))
        elif not re.match(r"(@arrays|@message|[A-Za-z][A-Za-z0-9]*(\.[A-Za-z][A-Za-z0-9]*)*)\Z", name):
            faults.append("%s: not a namespace name: %r" % (loc, name))
        else:
            if name == "@message" and suffix:
                faults.append("%s: the message namespace has no suffix" % loc)
            desc.namespaces[alias] = Namespace(alias, name, suffix, loc)
        return None
    if kw == "enum":
        if not need(1, "enum REF VALUE..."):
            return None
        d = new_decl(desc, "enum", args[0], loc, faults)
        read_enum_values(d, args[1:], loc, faults)
        return ("enum", d)
    if kw == "array":
        if not need(2, "array REF ITEMTYPE") or len(args) != 2:
            if len(args) > 2:
                faults.append("%s: array: expected one item type" % loc)
            return None
        d = new_decl(desc, "array", args[0], loc, faults)
        d.item = parse_type(args[1], loc)
        if d.item.nillable:
            faults.append("%s: array item types take no '?'" % loc)
        return None
    if kw == "bytes":
        if len(args) != 1:
            faults.append("%s: bytes: expected bytes REF" % loc)
            return None
        new_decl(desc, "bytes", args[0], loc, faults)
        return None
    if kw == "contract":
        if not need(1, "contract REF [service-order] [required]"):
            return None
        d = new_decl(desc, "contract", args[0], loc, faults)
        for w in args[1:]:
            if w == "service-order":
                d.service_order = True
            elif w == "required":
                d.required = True
            else:
                faults.append("%s: contract: unexpected %r" % (loc, w))
        return ("contract", d)
    if kw in ("envelope", "page"):
        if len(args) != 2:
            faults.append("%s: %s: expected %s REF TYPE" % (loc, kw, kw))
            return None
        d = new_decl(desc, "contract", args[0], loc, faults)
        d.form = kw
        d.payload = parse_type(args[1], loc)
        if d.payload.nillable:
            faults.append("%s: %s payloads take no '?'" % (loc, kw))
        return None
    if kw == "service":
        if len(args) != 1:
            faults.append("%s: service: expected service BINDING" % loc)
            return None
        desc.services.setdefault(args[0], [])
        desc.service_locs.setdefault(args[0], loc)
        return ("service", args[0])
    if kw == "binding":
        if not need(1, "binding ID unit=U interface=I guid={...}"):
            return None
        attrs = {}
        for w in args[1:]:
            k, eq, v = w.partition("=")
            if not eq or k not in ("unit", "interface", "guid"):
                faults.append("%s: binding: unexpected %r" % (loc, w))
            else:
                attrs[k] = v
        for k in ("unit", "interface", "guid"):
            if k not in attrs:
                faults.append("%s: binding %s: %s= missing" % (loc, args[0], k))
        b = Binding(args[0], attrs.get("unit", ""), attrs.get("interface", ""),
                    attrs.get("guid", ""), loc)
        if any(x.id == b.id for x in desc.bindings):
            faults.append("%s: binding %r declared twice" % (loc, b.id))
        desc.bindings.append(b)
        return ("binding", b)
    if kw == "totals":
        if desc.totals is not None:
            faults.append("%s: totals given twice" % loc)
        desc.totals = parse_pairs(args, TOTALS_KEYS, loc, faults, "totals")
        desc.totals_loc = loc
        return None
    faults.append("%s: unknown statement %r" % (loc, kw))
    return None


def read_enum_values(d, words, loc, faults):
    for w in words:
        m = re.match(r'([^="]+)="(.*)"\Z', w)
        if m:
            ident, wire = m.group(1), m.group(2)
        elif '"' in w or "=" in w:
            faults.append("%s: malformed enumeration value %r" % (loc, w))
            continue
        else:
            ident = wire = w
        d.values.append((ident, wire, loc))


def read_block_line(desc, block, raw, words, loc, faults):
    kind, obj = block
    if kind == "enum":
        read_enum_values(obj, words, loc, faults)
    elif kind == "contract":
        if len(words) != 2:
            faults.append("%s: field: expected NAME TYPE" % loc)
            return
        obj.fields.append(Field(words[0], parse_type(words[1], loc), loc))
    elif kind == "service":
        text = raw.split("#", 1)[0].strip()
        m = OP_RE.match(text)
        if not m:
            faults.append("%s: operation: expected NAME(PARAM TYPE, ...) -> REF" % loc)
            return
        params = []
        inner = m.group(2).strip()
        if inner:
            for part in inner.split(","):
                pw = part.split()
                if len(pw) != 2:
                    faults.append("%s: parameter: expected NAME TYPE, found %r" % (loc, part.strip()))
                    continue
                params.append(Param(pw[0], parse_type(pw[1], loc), loc))
        result = parse_type(m.group(3), loc)
        desc.services[obj].append(Operation(m.group(1), params, result, loc))
    elif kind == "binding":
        if words[0] == "expect":
            if obj.expect is not None:
                faults.append("%s: expect given twice for binding %s" % (loc, obj.id))
            obj.expect = parse_pairs(words[1:], EXPECT_KEYS, loc, faults, "expect")
            obj.expect_loc = loc
        elif words[0] == "name":
            if len(words) not in (3, 4):
                faults.append("%s: name: expected name REF NAME [ELEMENTNAME]" % loc)
                return
            alias, xml = split_ref(words[1], loc, faults)
            key = (alias, xml)
            if key in obj.names:
                faults.append("%s: name of %s given twice in binding %s" % (loc, words[1], obj.id))
            obj.names[key] = (words[2:], loc)
        else:
            faults.append("%s: binding: unexpected %r" % (loc, words[0]))


# ---- resolving and deriving -------------------------------------------------------------------

def resolve(desc, faults):
    s = desc.settings
    for k in SETTINGS:
        if k not in s:
            faults.append("description: setting %r missing" % k)
    for ns in desc.namespaces.values():
        if ns.kind == "arrays":
            ns.uri = s.get("arrays-host", "").rstrip("/") + "/2003/10/Serialization/Arrays"
        elif ns.kind == "message":
            ns.uri = s.get("message-host", "").rstrip("/") + "/Message"
        else:
            ns.uri = s.get("datacontract-root", "").rstrip("/") + "/2004/07/" + ns.name

    for d in desc.decls:
        ns = desc.namespaces.get(d.ns_alias)
        if ns is None:
            faults.append("%s: unknown namespace alias %r" % (d.loc, d.ns_alias))
            continue
        d.ns = ns
        if d.key in desc.by_key:
            faults.append("%s: %s:%s declared twice (first at %s)"
                          % (d.loc, d.ns_alias, d.xml, desc.by_key[d.key].loc))
            continue
        desc.by_key[d.key] = d
        if d.kind == "bytes" and ns.kind != "message":
            faults.append("%s: a byte stream lies in the message namespace" % d.loc)
        if d.kind in ("enum", "contract") and ns.kind != "datacontract":
            faults.append("%s: %s %s cannot lie in the %s namespace" % (d.loc, d.kind, d.xml, ns.kind))

    def resolve_ref(tref):
        if tref.prim:
            return
        alias, _, xml = tref.text.partition(":")
        ns = desc.namespaces.get(alias)
        target = desc.by_key.get((ns.name, xml)) if ns else None
        if target is None:
            faults.append("%s: unresolved type reference %r" % (tref.loc, tref.text))
        tref.decl = target

    for d in desc.decls:
        if d.item:
            resolve_ref(d.item)
        if d.payload:
            resolve_ref(d.payload)
        for f in d.fields:
            resolve_ref(f.type)
    for ops in desc.services.values():
        for op in ops:
            for p in op.params:
                resolve_ref(p.type)
            resolve_ref(op.result)


def build_envelopes(desc, faults):
    """Gives envelopes and pages their fixed fields."""
    for d in desc.decls:
        if d.form == "envelope":
            objeto = Field("Objeto", d.payload, d.loc)
            if d.payload.prim and d.payload.prim not in ("boolean", "int", "string"):
                faults.append("%s: an envelope payload is boolean, int, string or a declared type" % d.loc)
            d.fields = [Field("CodigoMensagem", TypeRef("int", False, d.loc), d.loc),
                        Field("DataRetorno", TypeRef("string", False, d.loc), d.loc),
                        Field("Mensagem", TypeRef("string", False, d.loc), d.loc),
                        objeto,
                        Field("Status", TypeRef("boolean", False, d.loc), d.loc)]
        elif d.form == "page":
            if d.payload.decl is not None and d.payload.decl.kind != "array":
                faults.append("%s: the items of a page are an array type" % d.loc)
            if d.payload.prim:
                faults.append("%s: the items of a page are an array type" % d.loc)
            d.fields = [Field("Itens", d.payload, d.loc),
                        Field("NumeroTotalDeRegistro", TypeRef("int", False, d.loc), d.loc)]
        if d.kind == "contract" and d.required:
            for f in d.fields:
                f.required = True


def references(d):
    """The types a declaration refers to directly."""
    refs = []
    if d.item and d.item.decl:
        refs.append(d.item.decl)
    for f in d.fields:
        if f.type.decl:
            refs.append(f.type.decl)
    return refs


def derive_bindings(desc, faults):
    for b in desc.bindings:
        if b.id not in desc.services:
            faults.append("%s: binding %s has no service block" % (b.loc, b.id))
        b.ops = desc.services.get(b.id, [])
        seen, stack = set(), []
        for op in b.ops:
            for t in [p.type for p in op.params] + [op.result]:
                if t.decl and t.decl not in seen:
                    seen.add(t.decl)
                    stack.append(t.decl)
        while stack:
            d = stack.pop()
            for r in references(d):
                if r not in seen:
                    seen.add(r)
                    stack.append(r)
        b.types = sorted(seen, key=lambda d: d.index)
        for d in b.types:
            d.bindings.append(b.id)
    for ident in desc.services:
        if not any(b.id == ident for b in desc.bindings):
            faults.append("%s: service %s has no binding" % (desc.service_locs[ident], ident))


def assign_names(desc, faults):
    for b in desc.bindings:
        members = {}
        for d in b.types:
            members[(d.ns_alias, d.xml)] = d
        for key, (names, loc) in b.names.items():
            d = members.get(key)
            if d is None:
                # The alias may differ from the declaring line's; compare by namespace name.
                ns = desc.namespaces.get(key[0])
                d = next((t for t in b.types if ns and t.key == (ns.name, key[1])), None)
            if d is None:
                faults.append("%s: name: %s:%s is not a type of binding %s" % (loc, key[0], key[1], b.id))
                continue
            want = 2 if d.kind == "contract" else 1
            if len(names) != want:
                faults.append("%s: name: %s:%s needs %d name%s" % (loc, key[0], key[1], want,
                                                                    "s" if want > 1 else ""))
                continue
            b.type_names[d] = names[0]
            if d.kind == "contract":
                b.element_names[d] = names[1]
        for d in b.types:
            if d not in b.type_names:
                b.type_names[d] = d.xml + "2" if d.kind == "contract" else d.xml
            if d.kind == "contract" and d not in b.element_names:
                b.element_names[d] = d.xml


# ---- checks ----------------------------------------------------------------------------------

def check_identifier(name, what, loc, faults, ascii_only=True):
    if not IDENT_RE.match(name) or (ascii_only and not name.isascii()):
        faults.append("%s: %s %r is not a valid identifier" % (loc, what, name))
    elif name in CPP_KEYWORDS:
        faults.append("%s: %s %r is a C++ keyword or common macro" % (loc, what, name))
    elif "__" in name:
        faults.append("%s: %s %r contains a double underscore" % (loc, what, name))


def looks_double_encoded(text):
    """True for UTF-8 text that was read as Latin-1 and encoded again ("Ã§" for "ç")."""
    try:
        fixed = text.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return False
    return fixed != text


def check_types(desc, faults):
    for d in desc.decls:
        if d.kind == "enum":
            if not d.values:
                faults.append("%s: enumeration %s has no values" % (d.loc, d.xml))
            idents, wires = {}, {}
            for ident, wire, loc in d.values:
                check_identifier(ident, "enumeration value", loc, faults)
                if not wire:
                    faults.append("%s: empty wire text in %s" % (loc, d.xml))
                if looks_double_encoded(wire):
                    faults.append("%s: wire text %r of %s looks double-encoded (meant %r?)"
                                  % (loc, wire, d.xml, wire.encode("latin-1").decode("utf-8")))
                if ident.lower() in idents:
                    faults.append("%s: value %s repeats in %s" % (loc, ident, d.xml))
                if wire.lower() in wires:
                    faults.append("%s: wire text %r repeats in %s" % (loc, wire, d.xml))
                idents[ident.lower()] = wires[wire.lower()] = True
        elif d.kind == "array" and d.item and d.ns:
            item = d.item
            if item.prim is None and item.decl is None:
                continue
            if item.prim and item.prim in ("decimal", "dateTime"):
                faults.append("%s: arrays of %s are not supported" % (d.loc, item.prim))
            if item.decl is not None and item.decl.kind not in ("enum", "contract"):
                faults.append("%s: the items of %s are an enumeration, a contract or a schema type"
                              % (d.loc, d.xml))
            if d.xml != "ArrayOf" + item.xml_name():
                faults.append("%s: an array of %s is named ArrayOf%s, not %s"
                              % (d.loc, item.xml_name(), item.xml_name(), d.xml))
            if item.prim and d.ns.kind != "arrays":
                faults.append("%s: %s holds schema items and lies in the serialization-arrays "
                              "namespace" % (d.loc, d.xml))
            if item.decl is not None and item.decl.ns is not d.ns:
                faults.append("%s: %s lies in the namespace of its item type (%s)"
                              % (d.loc, d.xml, item.decl.ns.name))
        elif d.kind == "contract":
            check_contract(d, faults)
    check_suffixes(desc, faults)


def check_member(m, what, owner, seen, faults):
    """A field or parameter: a sound name, once in its owner, no '?' where it changes nothing."""
    check_identifier(m.name, what, m.loc, faults)
    if m.name in seen:
        faults.append("%s: %s %s repeats in %s" % (m.loc, what, m.name, owner))
    seen[m.name] = True
    t = m.type
    if t.nillable and not t.is_value() and (t.prim or t.decl):
        faults.append("%s: '?' on %s, which is always nillable" % (m.loc, t.text))


def check_contract(d, faults):
    names = {}
    for f in d.fields:
        check_member(f, "field", d.xml, names, faults)
        t = f.type
        if t.decl is not None and t.decl.kind == "bytes":
            faults.append("%s: a byte stream is no field type" % f.loc)
    if not d.fields and d.form == "contract":
        faults.append("%s: contract %s has no fields" % (d.loc, d.xml))
    if not d.service_order:
        for a, b in zip(d.fields, d.fields[1:]):
            if not a.name < b.name:
                faults.append("%s: field %s of %s stands after %s: fields go in code-point order "
                              "(or mark the contract service-order)" % (b.loc, b.name, d.xml, a.name))


def check_suffixes(desc, faults):
    derived = {}  # namespace name -> (suffix, loc)
    for d in desc.decls:
        if d.form not in ("envelope", "page") or d.payload is None:
            continue
        subject = d.payload
        if d.form == "page":
            if subject.decl is None or subject.decl.kind != "array" or subject.decl.item is None:
                continue
            subject = subject.decl.item
        if subject.prim is None and subject.decl is None:
            continue
        prefix = ("RetornoOf" if d.form == "envelope" else "PaginacaoOf") + subject.xml_name()
        if not d.xml.startswith(prefix):
            faults.append("%s: %s %s should begin with %s" % (d.loc, d.form, d.xml, prefix))
            continue
        suffix = d.xml[len(prefix):]
        if subject.prim:
            if suffix:
                faults.append("%s: %s %s: a schema type adds no suffix" % (d.loc, d.form, d.xml))
            continue
        ns = subject.decl.ns
        if ns.suffix is not None:
            if suffix != ns.suffix:
                faults.append("%s: %s %s: the suffix of %s is %s" % (d.loc, d.form, d.xml, ns.name,
                                                                   ns.suffix))
        elif ns.name in derived and derived[ns.name][0] != suffix:
            faults.append("%s: %s %s: suffix %s differs from %s at %s"
                          % (d.loc, d.form, d.xml, suffix, derived[ns.name][0], derived[ns.name][1]))
        derived.setdefault(ns.name, (ns.suffix if ns.suffix is not None else suffix, d.loc))
    owners = {}
    for ns in desc.namespaces.values():
        s = ns.suffix if ns.suffix is not None else derived.get(ns.name, (None,))[0]
        if not s:
            continue
        if s in owners:
            faults.append("%s: suffix %s is also that of %s" % (ns.loc, s, owners[s]))
        owners[s] = ns.name


def check_unused(desc, faults):
    for d in desc.decls:
        if d.ns is not None and not d.bindings:
            faults.append("%s: %s:%s is used by no binding" % (d.loc, d.ns_alias, d.xml))


def check_services(desc, faults):
    for ident, ops in desc.services.items():
        seen = {}
        for op in ops:
            check_identifier(op.name, "operation", op.loc, faults)
            if op.name in seen:
                faults.append("%s: operation %s repeats in service %s" % (op.loc, op.name, ident))
            seen[op.name] = True
            pnames = {}
            for p in op.params:
                check_member(p, "parameter", op.name, pnames, faults)
            r = op.result
            if r.prim or (r.decl is not None and r.decl.form != "envelope"):
                faults.append("%s: %s returns %s, which is no envelope" % (op.loc, op.name, r.text))


def check_bindings(desc, faults):
    units, ifaces = {}, {}
    for b in desc.bindings:
        check_identifier(b.unit, "unit", b.loc, faults)
        check_identifier(b.interface, "interface", b.loc, faults)
        if not GUID_RE.match(b.guid):
            faults.append("%s: binding %s: not an interface identifier: %r" % (b.loc, b.id, b.guid))
        for table, value, what in ((units, b.unit, "unit"), (ifaces, b.interface, "interface")):
            if value.lower() in table:
                faults.append("%s: %s %s is also that of binding %s" % (b.loc, what, value, table[value.lower()]))
            table[value.lower()] = b.id
        # Every type name of the binding, also ignoring case.
        taken = {b.interface.lower(): ("interface", b.loc)}
        for d in b.types:
            names = [b.type_names[d]] + ([b.element_names[d]] if d.kind == "contract" else [])
            if d.kind == "contract" and b.type_names[d] == d.xml:
                faults.append("%s: binding %s: the contract class of %s:%s bears the plain XML name"
                              % (b.names.get((d.ns_alias, d.xml), (None, d.loc))[1], b.id, d.ns_alias, d.xml))
            for n in names:
                check_identifier(n, "type name", d.loc, faults)
                if n in RESERVED_IN_UNIT or n == b.unit:
                    faults.append("%s: binding %s: type name %s is reserved" % (d.loc, b.id, n))
                if n.lower() in taken:
                    faults.append("%s: binding %s: name %s used twice (also %s)"
                                  % (d.loc, b.id, n, taken[n.lower()][0]))
                taken[n.lower()] = ("%s:%s" % (d.ns_alias, d.xml), d.loc)
        for d in b.types:
            if d.kind == "contract":
                check_members(b, d, faults)


def member_names(field):
    n = field.name
    names = ["F" + n, n, "Set" + n]
    if not field.required:
        names += ["F" + n + "_Specified", n + "_Specified"]
    return names


def check_members(b, d, faults):
    cls = b.type_names[d]
    seen = {}
    for f in d.fields:
        for m in member_names(f):
            if m == cls:
                faults.append("%s: member %s of %s bears the class's name" % (f.loc, m, cls))
            if m in seen and seen[m] is not f:
                faults.append("%s: member %s of %s clashes with that of field %s"
                              % (f.loc, m, cls, seen[m].name))
            seen[m] = f


# ---- counts ---------------------------------------------------------------------------------

def param_infos(op):
    """(name, options text parts, XML options) of each RegisterParamInfo of an operation."""
    infos = []
    for p in op.params:
        t = p.type
        if t.prim:
            if t.prim in ALWAYS_NILLABLE_PRIMITIVES or t.nillable:
                infos.append((p.name, [], 4))
        elif t.decl.kind == "contract":
            infos.append((p.name, [("Namespace", t.decl.ns.uri)], 4))
        elif t.decl.kind == "array":
            infos.append((p.name, [("Namespace", t.decl.ns.uri),
                                   ("ArrayItemName", t.decl.item_element())], 4))
        elif t.decl.kind == "bytes":
            infos.append((p.name, [("Namespace", t.decl.ns.uri)], 0))
        elif t.decl.kind == "enum":
            infos.append((p.name, [("Namespace", t.decl.ns.uri)], 4 if t.nillable else 0))
    infos.append((op.name + "Result", [("Namespace", op.result.decl.ns.uri)], 4))
    return infos


def array_fields(d):
    return [f for f in d.fields if f.type.decl is not None and f.type.decl.kind == "array"]


def binding_counts(b):
    contracts = [d for d in b.types if d.kind == "contract"]
    enums = [d for d in b.types if d.kind == "enum"]
    arrays = [d for d in b.types if d.kind in ("array", "bytes")]
    return {
        "ops": len(b.ops),
        "contracts": len(contracts),
        "enums": len(enums),
        "arrays": len(arrays),
        "methodinfos": len(b.ops),
        "paraminfos": sum(len(param_infos(op)) for op in b.ops),
        "typeinfos": len(enums) + len(arrays),
        "classes": 2 * len(contracts),
        "arrayitems": sum(len(array_fields(d)) for d in contracts),
        "numbered": sum(1 for d in contracts if b.element_names[d] != d.xml),
    }


def total_counts(desc):
    contracts = desc.contracts()
    pairs = sum(sum(1 for d in b.types if d.kind == "contract") for b in desc.bindings)
    numbered = sum(binding_counts(b)["numbered"] for b in desc.bindings)
    return {
        "contracts": len(contracts),
        "shared": sum(1 for d in contracts if len(d.bindings) > 1),
        "pairs": pairs,
        "plain": pairs - numbered,
        "numbered": numbered,
        "required": sum(1 for d in contracts for f in d.fields if f.required),
        "enums": len(desc.enums()),
        "values": sum(len(d.values) for d in desc.enums()),
        "arrays": len(desc.arrays()),
    }


def check_counts(desc, faults, require_counts):
    for b in desc.bindings:
        if b.expect is None:
            if require_counts:
                faults.append("%s: binding %s has no expect line" % (b.loc, b.id))
            continue
        found = binding_counts(b)
        for k, v in b.expect.items():
            if found[k] != v:
                faults.append("%s: binding %s: expected %s=%d, the description gives %d"
                              % (b.expect_loc, b.id, k, v, found[k]))
    if desc.totals is None:
        if require_counts:
            faults.append("description: no totals line")
        return
    found = total_counts(desc)
    for k, v in desc.totals.items():
        if found[k] != v:
            faults.append("%s: totals: expected %s=%d, the description gives %d"
                          % (desc.totals_loc, k, v, found[k]))


# ---- entry -----------------------------------------------------------------------------------

def description_files(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".def"))


def read_description(paths, require_counts=False):
    desc, faults = read_files(paths)
    if not faults:
        resolve(desc, faults)
    if not faults:
        build_envelopes(desc, faults)
        derive_bindings(desc, faults)
        assign_names(desc, faults)
    if not faults:
        check_types(desc, faults)
        check_unused(desc, faults)
        check_services(desc, faults)
        check_bindings(desc, faults)
    if not faults:
        check_counts(desc, faults, require_counts)
    if not desc.bindings and not faults:
        faults.append("description: no binding")
    if faults:
        raise DescriptionError(faults)
    return desc
