/*
** chains: expressions as long as users write them (a criterion of a thousand ORs, a thousand
** concatenations or sums, NVL inside NVL) in SQL that SQLite's parser takes: its stack holds
** some thirty nested calls or brackets and its trees a depth of 1000. The parser builds a chain
** of operators as a left-deep tree; here its operands are collected without recursion,
** translated once in order, and combined as a balanced tree, whose depth is the logarithm of
** the length (divisions go left to right). Each combination goes through the translation of
** one binary operator (expressions.cpp), so that conversions and arithmetic stay what they are
** for two operands. Nested NVL becomes one COALESCE.
*/
#include <algorithm>

#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// The most arguments one call takes here; SQLite's own limit is 127.
constexpr size_t kMaxArgs = 100;
// Arithmetic of up to this many terms goes strictly left to right, as Oracle computes it; a
// longer chain is regrouped, which exact decimal arithmetic does not notice.
constexpr size_t kInOrder = 8;

// AND, OR, or the operators of one precedence: || + -
int opClass(const Expr& e) {
    if (e.k != EK::Binary) return 0;
    if (e.s == "AND") return 1;
    if (e.s == "OR") return 2;
    if (e.s == "||" || e.s == "+" || e.s == "-") return 3;
    if (e.s == "*" || e.s == "/") return 4;
    return 0;
}

bool isNvl(const Expr& e) {
    return e.k == EK::Func && !e.over && !e.star && !e.distinct && e.parts.size() == 1 && e.parts[0] == "NVL" &&
           e.args.size() == 2;
}

}  // namespace

std::string variadicCall(const char* fn, const std::vector<std::string>& args) {
    if (args.size() <= kMaxArgs) return std::string(fn) + "(" + joinList(args) + ")";
    size_t groups = (args.size() + kMaxArgs - 1) / kMaxArgs;
    if (groups > kMaxArgs) groups = kMaxArgs;
    std::vector<std::string> outer;
    for (size_t g = 0; g < groups; ++g) {
        size_t from = args.size() * g / groups, to = args.size() * (g + 1) / groups;
        if (to - from == 1) {
            outer.push_back(args[from]);
        } else {
            outer.push_back(
                variadicCall(fn, std::vector<std::string>(args.begin() + long(from), args.begin() + long(to))));
        }
    }
    return std::string(fn) + "(" + joinList(outer) + ")";
}

std::string balancedAnd(const std::vector<std::string>& conds, size_t from, size_t to) {
    if (to - from == 1) return conds[from];
    size_t mid = from + (to - from) / 2;
    return "(" + balancedAnd(conds, from, mid) + " AND " + balancedAnd(conds, mid, to) + ")";
}

bool Expressions::isChain(const Expr& e) const {
    int c = opClass(e);
    return c && opClass(*e.args[0]) == c;
}

Val Expressions::combine(const std::string& op, const Val& a, const Val& b, Scope& sc) {
    Expr node(EK::Binary);
    node.s = op;
    node.args.push_back(std::make_unique<Expr>(EK::Null));
    node.args.push_back(std::make_unique<Expr>(EK::Null));
    const Expr* left = node.args[0].get();
    const Expr* right = node.args[1].get();
    given_[left] = a;
    given_[right] = b;
    struct Forget {
        std::unordered_map<const Expr*, Val>& m;
        const Expr *l, *r;
        ~Forget() {
            m.erase(l);
            m.erase(r);
        }
    } forget{given_, left, right};
    return expr(node, sc);
}

Val Expressions::balanced(const std::string& op, const std::vector<Val>& vals, size_t from, size_t to, Scope& sc) {
    if (to - from == 1) return vals[from];
    size_t mid = from + (to - from) / 2;
    return combine(op, balanced(op, vals, from, mid, sc), balanced(op, vals, mid, to, sc), sc);
}

// t1 ± t2 ± ... as a balanced tree: a - b - c is a - (b + c); `terms` holds (negated, value),
// the first not negated.
Val Expressions::signedSum(std::vector<std::pair<bool, Val>> terms, Scope& sc) {
    if (terms.size() == 1) return terms[0].second;
    size_t mid = terms.size() / 2;
    std::vector<std::pair<bool, Val>> right(terms.begin() + long(mid), terms.end());
    terms.resize(mid);
    bool negated = right[0].first;
    for (auto& t : right) t.first = t.first != negated;
    return combine(negated ? "-" : "+", signedSum(std::move(terms), sc), signedSum(std::move(right), sc), sc);
}

// A chain of * and / in one call, strictly left to right (regrouped, a product could pass the
// range of numbers where Oracle's does not, and quotients would round otherwise): the terms after
// the first go in groups, each one argument, when there are more than a call takes.
Val Expressions::products(const std::vector<const std::string*>& ops, const std::vector<Val>& vals) {
    std::string opText;
    for (const std::string* o : ops) opText += *o;
    std::vector<std::string> terms;
    for (size_t k = 1; k < vals.size(); ++k) terms.push_back(toNumber(vals[k]).sql);
    std::vector<std::string> args = {quoteText(opText), toNumber(vals[0]).sql};
    if (terms.size() + 2 <= kMaxArgs) {
        args.insert(args.end(), terms.begin(), terms.end());
    } else {
        for (size_t from = 0; from < terms.size(); from += kMaxArgs)
            args.push_back(
                "bde_terms(" +
                joinList(std::vector<std::string>(terms.begin() + long(from),
                                                  terms.begin() + long(std::min(terms.size(), from + kMaxArgs)))) +
                ")");
        if (args.size() > kMaxArgs) raise(3095, "expression level is too deep");
    }
    Val v;
    v.sql = "bde_arith(" + joinList(args) + ")";
    v.t = numberType();
    return v;
}

Val Expressions::leftToRight(const std::vector<const std::string*>& ops, const std::vector<Val>& vals, Scope& sc) {
    Val acc = vals[0];
    for (size_t k = 0; k < ops.size(); ++k) acc = combine(*ops[k], acc, vals[k + 1], sc);
    return acc;
}

Val Expressions::chain(const Expr& e, Scope& sc) {
    const int cls = opClass(e);
    std::vector<const Expr*> operands;  // right operands, last first
    std::vector<const std::string*> ops;
    const Expr* node = &e;
    for (; opClass(*node) == cls; node = node->args[0].get()) {
        operands.push_back(node->args[1].get());
        ops.push_back(&node->s);
    }
    operands.push_back(node);
    std::reverse(operands.begin(), operands.end());
    std::reverse(ops.begin(), ops.end());
    if (cls != 3) {
        std::vector<Val> vals;
        vals.reserve(operands.size());
        for (const Expr* o : operands) vals.push_back(expr(*o, sc));
        if (cls != 4) return balanced(e.s, vals, 0, vals.size(), sc);
        if (vals.size() <= kInOrder) return leftToRight(ops, vals, sc);
        return products(ops, vals);
    }
    if (operands.size() <= kInOrder && std::none_of(ops.begin(), ops.end(), [](auto* o) { return *o == "||"; })) {
        std::vector<Val> vals;
        for (const Expr* o : operands) vals.push_back(expr(*o, sc));
        return leftToRight(ops, vals, sc);
    }
    // || and + - share a precedence and go left to right: each run of one kind is combined with
    // what comes before it as a whole
    Val acc = expr(*operands[0], sc);
    for (size_t i = 0; i < ops.size();) {
        const bool concat = *ops[i] == "||";
        size_t j = i;
        while (j < ops.size() && (*ops[j] == "||") == concat) ++j;
        std::vector<Val> vals;
        bool dates = false;
        for (size_t k = i; k < j; ++k) {
            vals.push_back(expr(*operands[k + 1], sc));
            dates = dates || vals.back().t.k == TypeK::Date;
        }
        if (concat) {
            acc = combine("||", acc, balanced("||", vals, 0, vals.size(), sc), sc);
        } else if (!dates) {
            std::vector<std::pair<bool, Val>> terms;
            for (size_t k = i; k < j; ++k) terms.emplace_back(*ops[k] != *ops[i], std::move(vals[k - i]));
            acc = combine(*ops[i], acc, signedSum(std::move(terms), sc), sc);
        } else {
            // dates among the terms: the type of each step depends on the one before
            for (size_t k = i; k < j; ++k) acc = combine(*ops[k], acc, vals[k - i], sc);
        }
        i = j;
    }
    return acc;
}

namespace {

// NVL inside NVL: the values in order, each converted to the type of the NVL that holds it, as
// the nested calls would.
struct NvlList {
    std::vector<Val> parts;
    SqlType t;
};

}  // namespace

Val Expressions::nvlChain(const Expr& e, Scope& sc) {
    auto leaf = [&](const Expr& x) {
        NvlList l;
        l.parts.push_back(expr(x, sc));
        l.t = l.parts[0].t;
        return l;
    };
    // what NVL(a, b) does, on lists
    auto merge = [](NvlList a, NvlList b) {
        SqlType rt = a.t.k == TypeK::Null ? b.t : a.t;
        if (rt.k == TypeK::Text && b.t.k == TypeK::Text) rt.size = std::max(a.t.size, b.t.size);
        if (rt.k == TypeK::Number) rt = numberType();
        for (Val& p : b.parts) a.parts.push_back(convertNow(p, rt.k));
        a.t = rt;
        return a;
    };
    // an explicit stack: the nesting may be as deep as the parser allows
    struct Frame {
        const Expr* e;
        int stage = 0;  // 0, 1: the first argument to do, done; 2, 3: the second
        NvlList left = {};
    };
    std::vector<Frame> stack;
    stack.push_back({&e});
    NvlList ret;
    while (true) {
        Frame& f = stack.back();
        NvlList right;
        if (f.stage == 0) {
            if (isNvl(*f.e->args[0])) {
                f.stage = 1;
                stack.push_back({f.e->args[0].get()});
                continue;
            }
            f.left = leaf(*f.e->args[0]);
            f.stage = 2;
        } else if (f.stage == 1) {
            f.left = std::move(ret);
            f.stage = 2;
        }
        if (f.stage == 2) {
            if (isNvl(*f.e->args[1])) {
                f.stage = 3;
                stack.push_back({f.e->args[1].get()});
                continue;
            }
            right = leaf(*f.e->args[1]);
        } else {
            right = std::move(ret);
        }
        ret = merge(std::move(f.left), std::move(right));
        stack.pop_back();
        if (stack.empty()) break;
    }
    std::vector<std::string> sqls;
    sqls.reserve(ret.parts.size());
    for (const Val& p : ret.parts) sqls.push_back(p.sql);
    Val v;
    v.sql = variadicCall("coalesce", sqls);
    v.t = ret.t;
    return v;
}

}  // namespace translator
}  // namespace bde
