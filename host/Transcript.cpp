/*
** Transcript.cpp: the lines of the transcript.
*/
#include "Transcript.h"

#include <vector>

#include "HostDatabase.h"

namespace host {

namespace {

std::string Joined(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) line += (i ? " | " : "") + values[i];
    return line;
}

}  // namespace

void Transcript::Note(const std::string& text) { FOut << text << '\n'; }

void Transcript::Action(const std::string& line) { FOut << "> " << line << '\n'; }

void Transcript::Answer(const std::string& text, int depth) { FOut << Indent(depth) << text << '\n'; }

void Transcript::AnswerLines(const std::string& text, const std::string& prefix, int depth) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        Answer(prefix + text.substr(start, end == std::string::npos ? std::string::npos : end - start), depth);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void Transcript::Rows(const StatementResult& result) {
    if (result.Columns.empty()) {
        if (!result.Complete) return;  // it failed before it gave anything
        const long long n = result.RowsAffected;
        Answer(std::to_string(n) + (n == 1 ? " row" : " rows") + " affected");
        return;
    }
    Answer(Joined(result.Columns));
    for (const auto& row : result.Rows) Answer(Joined(row));
    if (!result.Complete) return;
    const std::size_t count = result.Rows.size();
    Answer("(" + std::to_string(count) + (count == 1 ? " row)" : " rows)"));
}

void Transcript::Failure(const std::string& message) {
    FOut << "! " << message << '\n';
    FOut.flush();
}

void Transcript::End(bool failed) {
    FOut << (failed ? "failed\n" : "done\n");
    FOut.flush();
}

std::string Transcript::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

}  // namespace host
