/*
** ast: the tokens and the syntax tree of the Oracle dialect the engine accepts: queries with
** their select lists, FROM items (tables and inline views), conditions, set operations and
** ordering; DML; the DDL forms of the server side's installation; anonymous blocks; SET ROLE
** and ALTER SESSION. Produced by the parser, read by the translator.
*/
#ifndef TAVRO_BDE_SRC_AST_H
#define TAVRO_BDE_SRC_AST_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bde {

enum class TK { End, Ident, QIdent, Number, String, Param, Op };

struct Token {
    TK kind = TK::End;
    std::string text;  // Ident: upper case; QIdent: as quoted; String: contents; Param: upper-case name
    size_t pos = 0, len = 0;
};

struct Query;
struct Expr;
struct Over;
using ExprP = std::unique_ptr<Expr>;
using QueryP = std::unique_ptr<Query>;

// List: a bracketed list of expressions (a, b), only beside a comparison or IN.
enum class EK { Num, Str, Null, Param, Name, Func, Unary, Binary, Case, Subq, In, Between, Like, IsNull, Exists, List };

struct AggregateOrder;

struct Expr {
    EK k;
    size_t pos = 0, end = 0;         // source span, for names and messages
    std::string s;                   // literal text, parameter name, operator ("AND", "=", "||", "NOT", "-")
    std::string quantifier;          // In: "ANY" or "ALL" of `s` over the list or subquery; empty for IN
    std::vector<std::string> parts;  // Name/Func: the dotted name, canonical case
    bool outerJoin = false;          // Name followed by (+)
    std::vector<ExprP> args;         // operands and arguments; Case: [operand] when, then, ... [else]
    bool star = false;               // COUNT(*)
    bool distinct = false;           // COUNT(DISTINCT x)
    bool negated = false;            // NOT IN, NOT BETWEEN, NOT LIKE, IS NOT NULL
    bool simpleCase = false, hasElse = false, parens = false;
    QueryP sub;                                    // Subq, In (subquery form), Exists
    std::shared_ptr<const Over> over;              // Func: an analytic function's OVER (...)
    ExprP onError;                                 // TO_NUMBER, TO_DATE: the value of DEFAULT ... ON CONVERSION ERROR
    std::string asType;                            // VALIDATE_CONVERSION: the type of expr AS type
    std::shared_ptr<const AggregateOrder> within;  // WITHIN GROUP or KEEP of an aggregate
    // FIRST_VALUE, NTH_VALUE, LAG ...: 'I' IGNORE NULLS, 'R' RESPECT NULLS (inside or after the
    // brackets); NTH_VALUE's FROM LAST
    char nulls = 0;
    bool fromLast = false;
    explicit Expr(EK kind) : k(kind) {}
};

struct SelectItem {
    ExprP e;  // null for a star
    bool star = false;
    std::vector<std::string> qual;  // I.* -> {"I"}
    std::string alias;
    bool hasAlias = false;
    size_t pos = 0, end = 0;
};

// PIVOT (agg [AS alias], ... FOR col | (cols) IN (value | (values) [AS alias], ...)) and
// UNPIVOT [INCLUDE | EXCLUDE NULLS] (col | (cols) FOR col | (cols) IN (col | (cols) [AS literal | (literals)], ...))
struct PivotIn {
    std::vector<ExprP> values;      // PIVOT: the values; UNPIVOT: the literals of AS
    std::vector<std::string> cols;  // UNPIVOT: the columns
    std::string alias;              // PIVOT
    size_t pos = 0;
};
struct Pivot {
    bool unpivot = false, includeNulls = false;
    std::vector<ExprP> aggregates;  // PIVOT
    std::vector<std::string> aggAliases;
    std::vector<std::string> measures;  // UNPIVOT: the value columns
    std::vector<std::string> forCols;
    std::vector<PivotIn> in;
    size_t pos = 0;
};

struct FromItem {
    std::vector<std::string> name;  // table or view
    QueryP sub;                     // inline view
    std::string alias;
    size_t pos = 0;
    // ANSI join: how this item joins the items before it ("" starts a comma-separated item;
    // "INNER", "LEFT", "RIGHT", "FULL", "CROSS"), on what condition or USING which columns
    std::string join;
    ExprP on;
    std::vector<std::string> usingCols;
    std::vector<FromItem> nested;  // a bracketed join in place of a table: its items
    std::shared_ptr<const Pivot> pivot;
};

// One query name of a WITH clause (subquery factoring).
struct WithItem {
    std::string name;
    std::vector<std::string> cols;  // the optional column aliases
    QueryP q;
    size_t pos = 0;
    // a recursive one's CYCLE cols SET mark TO 'value' DEFAULT 'value'
    std::vector<std::string> cycleCols;
    std::string cycleMark, cycleValue, noCycleValue;
};

struct OrderItem {
    ExprP e;
    bool desc = false;
    int nulls = 0;  // 0 as Oracle defaults, 1 first, 2 last
};

// An aggregate's ordering: LISTAGG's WITHIN GROUP (ORDER BY ...), and KEEP (DENSE_RANK FIRST|LAST
// ORDER BY ...) with the rows it keeps; LISTAGG's ON OVERFLOW TRUNCATE ['indicator'] [WITH|WITHOUT COUNT].
struct AggregateOrder {
    std::vector<OrderItem> orderBy;
    bool keep = false, last = false;
    bool truncate = false, withCount = true;
    std::string indicator = "...";
};

// The window of an analytic function: OVER ([PARTITION BY ...] [ORDER BY ... [frame]]).
struct FrameBound {
    enum Kind { UnboundedPreceding, Preceding, CurrentRow, Following, UnboundedFollowing } kind = CurrentRow;
    ExprP offset;  // Preceding, Following
};
struct Over {
    std::vector<ExprP> partitionBy;
    std::vector<OrderItem> orderBy;
    std::string frameUnit;  // "", "ROWS" or "RANGE"
    FrameBound frameStart, frameEnd;
};

// OFFSET n ROWS FETCH FIRST|NEXT [n [PERCENT]] ROWS ONLY|WITH TIES after a query's ORDER BY.
struct RowLimit {
    ExprP offset;  // null: none
    ExprP count;   // null: one row (or none fetched at all when !fetch)
    bool fetch = false, percent = false, ties = false;
};

struct Query {
    bool compound = false;
    std::vector<WithItem> with;  // WITH name AS (subquery), ... before the query
    // a query block
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    bool ansiJoins = false;  // some item of `from` is joined with JOIN
    ExprP where;
    std::vector<ExprP> groupBy;
    // ROLLUP, CUBE and GROUPING SETS: the grouping sets, each the indexes of its expressions in
    // groupBy; empty for a plain GROUP BY
    std::vector<std::vector<size_t>> groupingSets;
    ExprP having;
    // a hierarchical query block: START WITH, CONNECT BY [NOCYCLE], ORDER SIBLINGS BY
    ExprP startWith, connectBy;
    bool nocycle = false;
    std::vector<OrderItem> orderSiblings;
    // a compound query
    std::vector<QueryP> branches;
    std::vector<std::string> ops;  // "UNION", "UNION ALL", "INTERSECT", "MINUS"
    std::vector<OrderItem> orderBy;
    std::unique_ptr<RowLimit> limit;  // the row-limiting clause, of a block or a compound query
    size_t pos = 0;
};

enum class SK {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateSequence,
    CreateView,
    CreateIndex,
    Drop,
    AlterTable,  // ALTER TABLE ...: its action in Stmt::action
    AlterSequence,
    Truncate,  // TRUNCATE TABLE
    Comment,   // COMMENT ON TABLE | COLUMN
    Commit,
    Rollback,
    SetRole,
    AlterSession,
    Block,
    Call,
    Savepoint,   // SAVEPOINT name (in `param`)
    RollbackTo,  // ROLLBACK TO [SAVEPOINT] name (in `param`)
    Merge,
    MultiInsert,  // INSERT ALL | FIRST
    Null
};

struct Stmt;

struct ColumnDef {
    std::string name;
    std::string type;  // VARCHAR2, CHAR, NUMBER, DATE, BLOB, CLOB
    int size = 0, precision = 0, scale = 0;
    bool hasPrecision = false;
    std::string defaultText;  // source text of DEFAULT
    bool notNull = false;
    bool byteLength = false;  // VARCHAR2(n BYTE): n bytes, not characters
    char identity = 0;        // GENERATED ... AS IDENTITY: 'A' ALWAYS, 'D' BY DEFAULT, 'N' BY DEFAULT ON NULL
    std::shared_ptr<Stmt> identityOptions;  // its sequence's: START WITH, INCREMENT BY ... (null: none)
    bool defaultOnNull = false;             // DEFAULT ON NULL: a null given takes the default
    // ALTER TABLE ... MODIFY: what the clause names (a type, DEFAULT, NOT NULL or NULL)
    bool hasType = true, hasDefault = false;
    int nullity = 0;  // 1 NOT NULL, 2 NULL written
};

struct ConstraintDef {
    std::string name;  // empty: generated
    char kind = 'P';   // P primary key, U unique, C check, R references
    std::vector<std::string> cols;
    std::string checkText;                       // C: condition source text
    std::vector<std::string> refTable, refCols;  // R
    std::string onDelete;                        // R: "", "CASCADE", "SET NULL"
};

// MERGE INTO target USING source ON (cond) WHEN MATCHED ... WHEN NOT MATCHED ...
struct MergeClauses {
    FromItem source;
    ExprP on;
    bool update = false, insert = false;
    std::vector<std::pair<std::string, ExprP>> sets;  // WHEN MATCHED THEN UPDATE SET
    ExprP updateWhere, deleteWhere;
    std::vector<std::string> insertCols;  // WHEN NOT MATCHED THEN INSERT (cols) VALUES (values)
    std::vector<ExprP> insertValues;
    ExprP insertWhere;
};

// One INTO of INSERT ALL | FIRST, under its WHEN condition.
struct InsertInto {
    std::vector<std::string> name;
    std::string alias;
    std::vector<std::string> cols;
    std::vector<ExprP> values;  // empty: the subquery's columns in order
    int when = -1;              // the index of its condition in Stmt::whens; -1 for none
    bool isElse = false;
    size_t pos = 0;
};

struct Stmt {
    SK k = SK::Null;
    size_t pos = 0;
    QueryP query;                   // Select, CreateView, Insert ... SELECT
    std::vector<std::string> name;  // target object / routine name
    std::string alias;
    std::vector<std::string> cols;  // Insert column list; CreateView column aliases; CreateIndex columns
    std::vector<ExprP> values;      // Insert VALUES; Call arguments
    bool hasArgs = false;           // Call written with parentheses
    std::vector<std::pair<std::string, ExprP>> sets;                   // Update (a null value: SET col = DEFAULT)
    std::vector<std::pair<std::vector<std::string>, QueryP>> rowSets;  // Update: SET (a, b) = (subquery)
    QueryP targetQuery;  // INSERT, UPDATE, DELETE of an inline view: its query (no `name`)
    ExprP where;
    // DDL
    std::vector<ColumnDef> columns;
    std::vector<ConstraintDef> constraints;
    std::vector<std::string> onTable;  // CreateIndex
    bool unique = false, orReplace = false;
    std::string objectKind;  // Drop: TABLE, VIEW, SEQUENCE, INDEX
    int64_t start = 1, increment = 1, minValue = 0, maxValue = 0, cache = 20;
    bool hasMin = false, hasMax = false, hasStart = false;
    std::string viewText;  // CreateView: the query's source text
    // AlterTable: "ADD", "MODIFY", "DROP COLUMN" (cols), "SET UNUSED" (cols), "DROP UNUSED COLUMNS",
    // "DROP CONSTRAINT" (param; "PRIMARY KEY" or "UNIQUE" with cols), "RENAME COLUMN" (param TO
    // value), "RENAME TO" (value). Drop, Truncate:
    // CASCADE [CONSTRAINTS]. Comment: on `name` (a column when cols names one), the text in value.
    std::string action;
    bool cascade = false;
    // CreateSequence, AlterSequence: CYCLE, and what an ALTER SEQUENCE names
    bool cycle = false, hasCycle = false, hasIncrement = false, hasCache = false, noMin = false, noMax = false;
    bool restart = false;  // AlterSequence: RESTART [START WITH n]
    // SetRole / AlterSession
    std::string role, password, param, value;
    std::vector<std::pair<std::string, std::string>> moreSettings;  // AlterSession: the pairs after the first
    // Block
    std::vector<std::unique_ptr<Stmt>> body;
    size_t textEnd = 0;  // end of this statement's text inside a block
    // Merge; MultiInsert (`query` is its subquery, `first` for INSERT FIRST)
    std::unique_ptr<MergeClauses> merge;
    std::vector<InsertInto> intos;
    std::vector<ExprP> whens;
    bool first = false;
    // the parameters of the whole text, as first written, in the order they first stand in it
    std::vector<std::string> params;
};
using StmtP = std::unique_ptr<Stmt>;

// Parses one statement or anonymous block. Throws OraError in Oracle's form.
StmtP parseStatement(const std::string& sql);
// Parses a condition on its own (CHECK constraints) or an expression (DEFAULT values).
ExprP parseCondition(const std::string& text);
// A view's stored query, and whether it ends WITH CHECK OPTION.
QueryP parseViewQuery(const std::string& text, bool& checkOption);
ExprP parseExpression(const std::string& text);
// Tokens of a text, for the statement log's masking and for tests.
std::vector<Token> tokenize(const std::string& sql);
// End of an unquoted password written from `pos` on: one word of letters, digits, _ $ #.
size_t passwordEnd(const std::string& sql, size_t pos);
// Line and column (1-based) of a byte offset, as PL/SQL messages give them.
void lineCol(const std::string& sql, size_t pos, int& line, int& col);
// Canonical case of an unquoted identifier.
std::string upperIdent(std::string_view s);

}  // namespace bde

#endif  // TAVRO_BDE_SRC_AST_H
