/*
** Transcript: what the host prints of a scenario, one kind of line at a time.
**
** The host's own lines come first ("database FILE as USER"), then each script line as
** "> line" with what it showed below it, indented two blanks a level; a failure is a line
** "! message"; the last line is "done" or "failed". The rows of a statement are laid out here
** too: the column names and each row with their values joined by " | ", then the row count.
*/
#ifndef TAVRO_HOST_TRANSCRIPT_H
#define TAVRO_HOST_TRANSCRIPT_H

#include <ostream>
#include <string>

namespace host {

struct StatementResult;  // HostDatabase.h

class Transcript {
public:
    explicit Transcript(std::ostream& out) : FOut(out) {}

    // A line of the host's own, before the script: "database FILE as USER".
    void Note(const std::string& text);
    // The script line an action comes from: "> line".
    void Action(const std::string& line);
    // A line of what the action showed, `depth` levels in.
    void Answer(const std::string& text, int depth = 1);
    // A text of several lines, each as a line of answer after `prefix` ("| " for the clipboard).
    void AnswerLines(const std::string& text, const std::string& prefix, int depth = 1);
    // The rows of a statement: the column names, each row, then "(N rows)"; or "N rows
    // affected" for a statement that is no query. Rows that stop at a failure get no count; a
    // statement that failed before it gave any column shows nothing.
    void Rows(const StatementResult& result);
    // "! message".
    void Failure(const std::string& message);
    // "done", or "failed" after a failure.
    void End(bool failed);
    void Flush() { FOut.flush(); }

    // The blanks of `depth` levels of indentation.
    static std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }
    // A text on one line, as a script would write it: a line feed as \n, a carriage return as
    // \r, a backslash as \\.
    static std::string Escape(const std::string& text);

private:
    std::ostream& FOut;
};

}  // namespace host

#endif  // TAVRO_HOST_TRANSCRIPT_H
