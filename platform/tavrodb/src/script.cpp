/*
** Splitting scripts into statements (see script.h).
*/
#include "script.h"

#include <cctype>

#include "rtl/SqlScanner.h"
#include "rtl/SysUtils.h"

namespace tavrodb::detail {

namespace {

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool word_char(char c) { return IsSqlNameChar(static_cast<unsigned char>(c)); }

}  // namespace

void ScriptSplitter::feed(const std::string& text, std::vector<ScriptStatement>& out) {
    pending_line_ += text;
    size_t start = 0;
    for (size_t i = 0; i < pending_line_.size();) {
        const size_t end = SqlLineEndAt(pending_line_, i);
        if (end == 0) {
            ++i;
            continue;
        }
        if (end == 1 && pending_line_[i] == '\r' && i + 1 == pending_line_.size()) break;  // "\n" may follow
        feed_line(pending_line_.substr(start, i - start), out);
        i += end;
        start = i;
    }
    pending_line_.erase(0, start);
}

void ScriptSplitter::finish(std::vector<ScriptStatement>& out) {
    if (!pending_line_.empty()) {
        std::string line;
        line.swap(pending_line_);
        if (line.back() == '\r') line.pop_back();
        feed_line(line, out);
    }
    if (started_) emit(out, !is_block_);
    current_.clear();
}

void ScriptSplitter::emit(std::vector<ScriptStatement>& out, bool strip_semicolon) {
    std::string t = trim(current_);
    if (strip_semicolon && !t.empty() && t.back() == ';') t.pop_back();
    t = trim(t);
    if (!t.empty()) out.push_back({t, start_line_});
    current_.clear();
    started_ = is_block_ = in_declare_ = false;
    depth_ = 0;
    last_word_.clear();
}

void ScriptSplitter::feed_line(const std::string& line, std::vector<ScriptStatement>& out) {
    ++line_;
    if (!in_block_comment_ && !in_quote_ && trim(line) == "/") {
        if (started_) emit(out, !is_block_);
        current_.clear();
        started_ = is_block_ = false;
        depth_ = 0;
        return;
    }
    size_t i = 0;
    size_t copied = 0;  // characters of `line` already in current_
    while (i < line.size()) {
        char c = line[i];
        if (in_block_comment_) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                in_block_comment_ = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (in_quote_) {
            if (c == in_quote_) {
                if (i + 1 < line.size() && line[i + 1] == in_quote_) i += 2;  // doubled quote
                else {
                    in_quote_ = 0;
                    ++i;
                }
            } else {
                ++i;
            }
            continue;
        }
        if (c == '\'' || c == '"' ||
            ((c == '-' || c == '/') && i + 1 < line.size() && line[i + 1] == (c == '-' ? '-' : '*'))) {
            // a literal, a quoted name or a comment; one that goes on past the line is continued above
            const TSqlSegment seg = SqlSegmentAt(line, i);
            if (!seg.Closed) {
                if (seg.Kind == TSqlSegmentKind::BlockComment) in_block_comment_ = true;
                else in_quote_ = c;
            }
            i = seg.End;
            continue;
        }
        if (word_char(c)) {
            size_t b = i;
            while (i < line.size() && word_char(line[i])) ++i;
            std::string w = UpperCase(line.substr(b, i - b));
            if (!started_) {
                started_ = true;
                start_line_ = line_;
                is_block_ = w == "BEGIN" || w == "DECLARE";
                depth_ = is_block_ ? 1 : 0;
                in_declare_ = w == "DECLARE";
            } else if (is_block_) {
                if (w == "BEGIN") {
                    if (in_declare_) in_declare_ = false;  // the body of the DECLARE section's block
                    else ++depth_;
                } else if (w == "END") {
                    --depth_;
                } else if (w == "IF" || w == "LOOP") {
                    if (last_word_ == "END") ++depth_;  // END IF, END LOOP: no BEGIN was closed
                } else if (w == "CASE") {
                    if (last_word_ != "END") ++depth_;  // a CASE is closed by its END (or END CASE)
                }
            }
            last_word_ = w;
            continue;
        }
        if (c == ';') {
            if (!is_block_ || depth_ <= 0) {
                current_ += line.substr(copied, i + 1 - copied);
                copied = i + 1;
                emit(out, !is_block_);
                ++i;
                continue;
            }
        }
        if (!std::isspace(static_cast<unsigned char>(c))) last_word_ = std::string(1, c);
        ++i;
    }
    current_ += line.substr(copied);
    current_ += '\n';
}

std::vector<ScriptStatement> split_script(const std::string& text) {
    ScriptSplitter s;
    std::vector<ScriptStatement> out;
    s.feed(text, out);
    s.finish(out);
    return out;
}

}  // namespace tavrodb::detail
