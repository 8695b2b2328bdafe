/*
** Splits a script of Oracle statements and PL/SQL blocks into single statements, as SQL*Plus
** reads them: a statement ends with ";" outside a block, anything ends with a line holding
** only "/", and a block (BEGIN or DECLARE) ends with the ";" after its last END. Quotes,
** quoted names and comments are stepped over, and lines end, as rtl/SqlScanner.h has it. Used by the schema loader and bde-sql.
*/
#ifndef TAVRO_TAVRODB_SRC_SCRIPT_H
#define TAVRO_TAVRODB_SRC_SCRIPT_H

#include <string>
#include <vector>

namespace tavrodb::detail {

struct ScriptStatement {
    std::string text;  // without the ";" of a plain statement; a block keeps its "END;"
    int line;          // where it starts, 1-based
};

class ScriptSplitter {
public:
    // Feeds text (any amount, may end mid-statement); complete statements are appended to out.
    void feed(const std::string& text, std::vector<ScriptStatement>& out);
    // Ends the input: a statement that is still open is appended.
    void finish(std::vector<ScriptStatement>& out);

private:
    void feed_line(const std::string& line, std::vector<ScriptStatement>& out);
    void emit(std::vector<ScriptStatement>& out, bool strip_semicolon);

    std::string pending_line_;  // text after the last line break
    std::string current_;       // the statement being read
    int line_ = 0;              // lines read so far
    int start_line_ = 0;
    // Lexical state carried across lines.
    bool in_block_comment_ = false;
    char in_quote_ = 0;  // '\'' or '"' while inside one
    // Block structure of the current statement.
    bool started_ = false;  // a first word has been seen
    bool is_block_ = false;
    bool in_declare_ = false;  // in a DECLARE section, before its BEGIN
    int depth_ = 0;
    std::string last_word_;  // previous keyword, to tell "END IF" from "END"
};

std::vector<ScriptStatement> split_script(const std::string& text);

}  // namespace tavrodb::detail

#endif  // TAVRO_TAVRODB_SRC_SCRIPT_H
