#!/usr/bin/env python3
"""The generator's checks: each faulty description is refused with a message that names the
fault. Usage: test_wsgen.py PATH/TO/wsgen.py"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

WSGEN = None

VALID = """\
setting datacontract-root  http://dc.example.test
setting service-namespace  http://svc.example.test/
setting arrays-host        http://arr.example.test
setting message-host       http://msg.example.test
ns R   Retorno
ns C   Carga    suffix=Cg1
ns E   Enums
ns SER @arrays
enum E:Tipo  Um Dois
array C:ArrayOfItem  C:Item
array SER:ArrayOfstring  string
contract C:Item
  Codigo  int
  Nome    string
  Tipo    E:Tipo
contract C:Pedido
  Itens   C:ArrayOfItem
  Numero  int?
envelope R:RetornoOfPedidoCg1  C:Pedido
envelope R:RetornoOfboolean    boolean
service s
  Buscar(chaves SER:ArrayOfstring, numero int) -> R:RetornoOfPedidoCg1
  Enviar(pedido C:Pedido) -> R:RetornoOfboolean
binding s unit=WSX interface=IX guid={00000000-0000-0000-0000-000000000001}
  expect ops=2 contracts=4 enums=1 arrays=2 paraminfos=4 arrayitems=1
totals contracts=4 enums=1 values=2 arrays=2 pairs=4 numbered=0
"""


def run(text, *extra, read=None):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "a.def"), "w", encoding="utf-8") as f:
            f.write(text)
        out = os.path.join(folder, "out")
        done = subprocess.run([sys.executable, WSGEN, "--desc", folder, "--out", out] + list(extra),
                              capture_output=True, text=True)
        files = sorted(os.listdir(out)) if os.path.isdir(out) else []
        if read:
            with open(os.path.join(out, read), encoding="utf-8") as f:
                return done.returncode, done.stderr, f.read()
        return done.returncode, done.stderr, files


class Checks(unittest.TestCase):
    def test_valid_description_generates_every_unit(self):
        status, errors, files = run(VALID, "--require-counts")
        self.assertEqual(status, 0, errors)
        self.assertEqual(files, ["WSX.h", "WSX_register.cpp", "WSX_types_0.cpp",
                                 "WebServices.cpp", "WebServices.h"])

    def test_faults(self):
        cases = [
            ("unresolved reference", ("  Tipo    E:Tipo", "  Tipo    E:Tpo"),
             "unresolved type reference 'E:Tpo'"),
            ("field order", ("  Codigo  int\n  Nome    string", "  Nome    string\n  Codigo  int"),
             "field Codigo of Item stands after Nome"),
            ("name used twice", ("  expect", "  name C:Item Pedido2 Item\n  expect"),
             "name Pedido2 used twice"),
            ("same name ignoring case", ("  expect", "  name E:Tipo item\n  expect"),
             "name Item used twice"),
            ("plain contract class", ("  expect", "  name C:Item Item Item2\n  expect"),
             "bears the plain XML name"),
            ("nillable mark on a text", ("  Nome    string", "  Nome    string?"),
             "'?' on string, which is always nillable"),
            ("double-encoded wire text", ("Um Dois", 'Um Dois Tres="TrÃªs"'),
             "looks double-encoded"),
            ("duplicate value", ("Um Dois", "Um Dois um"), "value um repeats in Tipo"),
            ("array name", ("C:ArrayOfItem", "C:ArrayOfItens"), "is named ArrayOfItem"),
            ("array namespace", ("SER:ArrayOfstring", "C:ArrayOfstring"),
             "lies in the serialization-arrays namespace"),
            ("envelope suffix", ("RetornoOfPedidoCg1", "RetornoOfPedidoCg2"),
             "the suffix of Carga is Cg1"),
            ("result not an envelope", ("-> R:RetornoOfboolean", "-> C:Item"), "which is no envelope"),
            ("unused type", ("contract C:Item", "contract C:Sobra\n  X int\ncontract C:Item"),
             "C:Sobra is used by no binding"),
            ("per-binding count", ("paraminfos=4", "paraminfos=6"),
             "expected paraminfos=6, the description gives 4"),
            ("total count", ("values=2", "values=3"), "expected values=3, the description gives 2"),
            ("keyword", ("  Numero  int?", "  Numero  int?\n  delete  int"), "is a C++ keyword"),
            ("unknown statement", ("ns R   Retorno", "ns R   Retorno\nenumeration E:X A"),
             "unknown statement 'enumeration'"),
            ("member clash", ("  Numero  int?", "  Numero  int?\n  SetItens  int"),
             "clashes with that of field"),
        ]
        for what, (old, new), message in cases:
            with self.subTest(what):
                self.assertIn(old, VALID)
                # A renamed type is renamed wherever it is used.
                status, errors, files = run(VALID.replace(old, new))
                self.assertEqual(status, 1)
                self.assertIn(message, errors)
                self.assertEqual(files, [])

    def test_registration_reserves_its_entries_and_places_array_properties(self):
        pedido = "contract C:Pedido\n  Itens   C:ArrayOfItem\n  Numero  int?\n"
        self.assertIn(pedido, VALID)
        desc = VALID.replace(pedido, "contract C:Pedido  service-order\n  Numero  int?\n  Itens   C:ArrayOfItem\n")
        status, errors, text = run(desc, read="WSX_register.cpp")
        self.assertEqual(status, 0, errors)
        status, errors, header = run(desc, read="WSX.h")
        self.assertEqual(status, 0, errors)
        lines = text.splitlines()
        # The unit's texts, by their offsets.
        first = lines.index("constinit const char WSX::rtti_tables::kTexts[] =") + 1
        texts, at = {}, 0
        for line in lines[first:lines.index("    ;", first)]:
            value = re.match(r'    "((?:[^"\\]|\\.)*)" "\\0"$', line).group(1)
            value = value.replace('\\"', '"').replace("\\\\", "\\")
            texts[at] = value
            at += len(value) + 1
        calls = [re.match(r"    \{::soap::TRegCall::(\w+), (\d+), (\d+), \{(\d+), (\d+), (\d+), (\d+)\}\},  // (\w+)\.",
                          line) for line in lines if line.startswith("    {::soap::TRegCall::")]
        self.assertTrue(calls and all(calls))
        counts = {r: sum(c.group(8) == r for c in calls) for r in ("Inv", "Rem")}
        self.assertIn("kRegistration{kCalls, %d, %d, %d, ::WSX::rtti_tables::kTexts, ::WSX::rtti::kTypes.Types};"
                      % (len(calls), counts["Inv"], counts["Rem"]), text)
        # Itens is the second of the contract class's fields; the call names it, its options
        # text and the class by its place among the unit's types.
        props = [c for c in calls if c.group(1) == "ExternalPropName"]
        self.assertEqual(len(props), 1)
        place = re.search(r"Pedido2 = kTypes\.Types\[(\d+)\];", header).group(1)
        self.assertEqual(props[0].group(3), place)
        self.assertEqual(texts[int(props[0].group(4))], "Itens")
        self.assertEqual(texts[int(props[0].group(5))], '[ArrayItemName="Item"]')
        self.assertEqual(props[0].group(6), "1")

    def test_counts_required_only_when_asked(self):
        text = VALID.replace("  expect ops=2 contracts=4 enums=1 arrays=2 paraminfos=4 arrayitems=1\n", "")
        self.assertEqual(run(text)[0], 0)
        status, errors, _ = run(text, "--require-counts")
        self.assertEqual(status, 1)
        self.assertIn("binding s has no expect line", errors)


if __name__ == "__main__":
    WSGEN = sys.argv.pop(1)
    unittest.main(verbosity=1)
