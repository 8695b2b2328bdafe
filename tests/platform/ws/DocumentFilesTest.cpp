/*
** A print document saved as PDF and as plain text, read back with the PDF tools (pdftotext,
** pdffonts, pdfinfo, pdftoppm): the pages, the texts where the drawing put them, the faces the
** fonts map to, and the fills and lines; and saves that fail (a full disk, a file too large, a
** link, a device, a FIFO) say why and leave the file that was there as it was.
*/
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdftest.h"
#include "ws.h"

namespace {

using pdftest::Output;
using pdftest::Quote;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A picture read from a binary PPM file (P6, 8 bits).
struct Picture {
    int width = 0, height = 0;
    std::string pixels;
    // Red, green, blue at (x, y) as 0xRRGGBB.
    int At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return (static_cast<unsigned char>(pixels[i]) << 16) | (static_cast<unsigned char>(pixels[i + 1]) << 8) |
               static_cast<unsigned char>(pixels[i + 2]);
    }
};

Picture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    in.read(p.pixels.data(), static_cast<std::streamsize>(p.pixels.size()));
    if (magic != "P6" || max != 255 || !in) p.width = p.height = 0;
    return p;
}

class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        char name[] = "/tmp/ws_docfiles_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        ws_reset_logs();
        std::system(("rm -rf " + Quote(dir)).c_str());
    }
    // Two A4 pages: a title in bold Arial, a grey band with a line under it, a framed box, and
    // a second page with a footer in MS Sans Serif.
    int Drawn() {
        const int doc = ws_doc_create("Inconsistências");
        ws_dc dc = ws_doc_add_page(doc);
        ws_dc_set_font(dc, "Arial", 14, WS_FONT_BOLD, 0x000000);
        ws_dc_text_out(dc, 200, 100, "Inconsistências", 0);
        ws_dc_set_brush(dc, 0xC0C0C0);
        ws_dc_fill_rect(dc, 100, 300, 2000, 400);
        ws_dc_line(dc, 100, 450, 2000, 450, 0x0000FF);
        ws_dc_frame_rect(dc, 100, 500, 1000, 800, 0x000000);
        ws_dc_set_font(dc, "Arial", 10, 0, 0x000000);
        ws_dc_text_out(dc, 1200, 100, "Emissão: 15/03/2024", 0);
        ws_dc_text_out(dc, 150, 550, "Conta 1.1.01", 0);
        dc = ws_doc_add_page(doc);
        ws_dc_set_font(dc, "MS Sans Serif", 8, WS_FONT_ITALIC, 0x000000);
        ws_dc_text_out(dc, 200, 2800, "Página 2", 0);
        return doc;
    }
    std::string dir;
};

}  // namespace

TEST_F(DocumentFiles, ThePdfHasEveryPageAtItsSizeAndEveryTextWhereItWasDrawn) {
    const int doc = Drawn();
    const std::string pdf = dir + "/report.pdf";
    ASSERT_EQ(ws_doc_save_pdf(doc, pdf.c_str()), WS_OK) << ws_errmsg();

    const std::string info = Output("pdfinfo " + Quote(pdf));
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Inconsistências\n"))) << info;
    // A4: 210 x 297 mm.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595\\.2\\d* x 841\\.8\\d* pts"))) << info;

    const std::string text = Output("pdftotext -layout " + Quote(pdf) + " -");
    EXPECT_NE(text.find("Inconsistências"), std::string::npos) << text;
    EXPECT_NE(text.find("Emissão: 15/03/2024"), std::string::npos) << text;
    EXPECT_NE(text.find("Conta 1.1.01"), std::string::npos) << text;
    EXPECT_NE(text.find("\fPágina 2"), std::string::npos) << "on the second page:\n" << text;

    // Word boxes in points: the title's left edge at 20 mm, its top near 10 mm.
    const std::string boxes = Output("pdftotext -bbox " + Quote(pdf) + " -");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(boxes, m, std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Inconsistências<")))
        << boxes;
    EXPECT_NEAR(std::stod(m[1]), 200 * 72.0 / 254, 1.5);
    EXPECT_NEAR(std::stod(m[2]), 100 * 72.0 / 254, 4.0);

    const std::string fonts = Output("pdffonts " + Quote(pdf));
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans "), std::string::npos) << fonts;  // the regular face
    EXPECT_NE(fonts.find("LiberationSans-Italic"), std::string::npos) << fonts;
}

TEST_F(DocumentFiles, ThePdfPageAsAPictureShowsTheFillsTheLinesAndTheInk) {
    const int doc = Drawn();
    const std::string pdf = dir + "/report.pdf";
    ASSERT_EQ(ws_doc_save_pdf(doc, pdf.c_str()), WS_OK) << ws_errmsg();
    // 254 dots an inch: one pixel a tenth of a millimetre, the page's own units.
    Output("pdftoppm -r 254 -f 1 -l 1 " + Quote(pdf) + " " + Quote(dir + "/page"));
    const Picture page = ReadPpm(dir + "/page-1.ppm");
    ASSERT_NEAR(page.width, 2100, 1);
    ASSERT_NEAR(page.height, 2970, 1);
    EXPECT_EQ(page.At(1000, 350), 0xC0C0C0) << "inside the grey band";
    EXPECT_EQ(page.At(1000, 250), 0xFFFFFF) << "above it";
    EXPECT_EQ(page.At(1000, 450), 0xFF0000) << "the red line (0xBBGGRR 0x0000FF)";
    EXPECT_LT(page.At(100, 650) & 0xFF, 0x80) << "the frame's left side";
    EXPECT_EQ(page.At(550, 700), 0xFFFFFF) << "inside the frame";
    int ink = 0;  // dark pixels where the title stands
    for (int y = 100; y < 160; ++y)
        for (int x = 200; x < 700; ++x) ink += (page.At(x, y) & 0xFF) < 0x80;
    EXPECT_GT(ink, 1000);
}

TEST_F(DocumentFiles, ThePlainTextHasEachPagesTextsInReadingOrderAndAPageSeparator) {
    const int doc = Drawn();
    const std::string path = dir + "/report.txt";
    ASSERT_EQ(ws_doc_save_text(doc, path.c_str()), WS_OK) << ws_errmsg();
    EXPECT_EQ(ReadFile(path), "Inconsistências Emissão: 15/03/2024\nConta 1.1.01\n\fPágina 2\n");
}

TEST_F(DocumentFiles, SavingFailsClearlyForAMissingDocumentOrAnUnwritablePlace) {
    const int doc = Drawn();
    EXPECT_EQ(ws_doc_save_pdf(doc + 100, (dir + "/x.pdf").c_str()), WS_ERR_NOT_FOUND);
    EXPECT_EQ(ws_doc_save_text(doc + 100, (dir + "/x.txt").c_str()), WS_ERR_NOT_FOUND);
    EXPECT_EQ(ws_doc_save_pdf(doc, (dir + "/no/such/folder.pdf").c_str()), WS_ERROR);
    EXPECT_NE(std::string(ws_errmsg()).find("cannot write"), std::string::npos) << ws_errmsg();
    EXPECT_EQ(ws_doc_save_text(doc, (dir + "/no/such/folder.txt").c_str()), WS_ERROR);
    EXPECT_EQ(ws_doc_save_pdf(doc, ""), WS_ERROR);
}

namespace {

// Runs save in a child process set up by prepare; returns its result and error text.
std::pair<int, std::string> SaveInChild(const std::function<bool()>& prepare, const std::function<int()>& save) {
    int fds[2];
    if (::pipe(fds) != 0) return {-100, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        if (!prepare()) out = "skip";
        else {
            const int rc = save();
            out = std::to_string(rc) + " " + ws_errmsg();
        }
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, (size_t)n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out == "skip") return {-99, out};
    const size_t blank = out.find(' ');
    if (blank == std::string::npos) return {-100, out};
    return {std::stoi(out.substr(0, blank)), out.substr(blank + 1)};
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    std::istringstream list(Output("ls -A " + Quote(dir)));
    for (std::string name; std::getline(list, name);) names.push_back(name);
    return names;
}

}  // namespace

TEST_F(DocumentFiles, ASaveThatCannotBeWrittenWholeFailsWithItsCauseAndKeepsTheEarlierFile) {
    const int doc = Drawn();
    struct Case {
        const char* name;
        int (*save)(int, const char*);
    };
    for (const Case& c : {Case{"report.pdf", ws_doc_save_pdf}, Case{"report.txt", ws_doc_save_text},
                          Case{"report.dump", ws_doc_save}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        {
            std::ofstream earlier(path);
            earlier << "the earlier, good file";
        }
        ::chmod(path.c_str(), 0640);
        // The process may write no file larger than 32 bytes: every save is bigger.
        auto [rc, error] = SaveInChild(
            [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{32, 32};
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            },
            [&] { return c.save(doc, path.c_str()); });
        EXPECT_EQ(rc, WS_ERROR);
        EXPECT_EQ(error, "cannot write " + path + ": file too large");
        EXPECT_EQ(ReadFile(path), "the earlier, good file");
        EXPECT_EQ(Entries(dir), std::vector<std::string>{c.name}) << "the new file is removed";

        // A save that succeeds replaces the file whole and keeps its permissions.
        ASSERT_EQ(c.save(doc, path.c_str()), WS_OK) << ws_errmsg();
        EXPECT_NE(ReadFile(path), "the earlier, good file");
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(Entries(dir).size(), 1u);
        ::unlink(path.c_str());
    }
}

TEST_F(DocumentFiles, ASaveOnAFullDiskFailsWithItsCauseAndKeepsTheEarlierFile) {
    const int doc = Drawn();
    const std::string disk = dir + "/disk", path = disk + "/report.pdf";
    ::mkdir(disk.c_str(), 0755);
    // A disk of 64 KiB holding a good file and almost full: mounted in a child's own mount
    // namespace, where the system lets a test do that.
    auto [rc, error] = SaveInChild(
        [&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
                return false;
            std::ofstream(path) << "the earlier, good file";
            std::ofstream filler(disk + "/filler");
            const std::string block(1024, 'x');
            for (int i = 0; i < 56 && filler; ++i) filler << block;
            return true;
        },
        [&] {
            const int rc = ws_doc_save_pdf(doc, path.c_str());
            const std::string kept = ReadFile(path), error = ws_errmsg();
            const size_t files = Entries(disk).size();
            if (kept != "the earlier, good file" || files != 2) return -1;
            return rc;
        });
    if (rc == -99) GTEST_SKIP() << "this system lets no test mount a small disk";
    EXPECT_EQ(rc, WS_ERROR) << "-1: the earlier file was changed or the new one was left";
    EXPECT_EQ(error, "cannot write " + path + ": no space left on device");
}

TEST_F(DocumentFiles, ASaveRefusesALinkADeviceAndAFifoAndTouchesNothing) {
    const int doc = Drawn();
    const std::string target = dir + "/target.txt", link = dir + "/link.pdf", fifo = dir + "/fifo.pdf";
    std::ofstream(target) << "not to be overwritten";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, why;
    };
    for (const Case& c : {Case{link, "it is a symbolic link"}, Case{fifo, "it is not a regular file"},
                          Case{"/dev/full", "it is not a regular file"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ws_doc_save_pdf(doc, c.path.c_str()), WS_ERROR);
        EXPECT_EQ(std::string(ws_errmsg()), "cannot write " + c.path + ": " + c.why);
        EXPECT_EQ(ws_doc_save_text(doc, c.path.c_str()), WS_ERROR);
        EXPECT_EQ(std::string(ws_errmsg()), "cannot write " + c.path + ": " + c.why);
    }
    EXPECT_EQ(ReadFile(target), "not to be overwritten");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Entries(dir).size(), 3u) << "no new file is left";
}

// A save killed on the way leaves its new file beside the output: the next save there removes
// it, and only such files that no running save holds.
TEST_F(DocumentFiles, ASaveRemovesTheNewFilesThatKilledSavesLeftBesideItsOutput) {
    const int doc = Drawn();
    const std::string path = dir + "/report.pdf";
    // A save killed while it writes (held until then by the process that dies).
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        const int fd = ::open((dir + "/.report.pdf.123456789.tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "%PDF-1.4 half", 13) != 13) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    // Others of its kind and what is not of its kind, and one that a running save holds.
    const std::vector<std::string> left = {".report.pdf.1.tmp", ".report.pdf.42.tmp"};
    for (const std::string& name : left) std::ofstream(dir + "/" + name) << "half";
    const std::vector<std::string> kept = {".report.pdf.x1.tmp", ".report.pdf.12.tmp.bak", ".other.pdf.7.tmp",
                                           "report.pdf.7.tmp",   ".report.pdf.5.7.tmp",    ".report.pdf.999.tmp"};
    for (const std::string& name : kept) std::ofstream(dir + "/" + name) << "not a leftover of this output";
    ASSERT_EQ(::symlink("elsewhere", (dir + "/.report.pdf.77.tmp").c_str()), 0);
    const int held = ::open((dir + "/.report.pdf.999.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(ws_doc_save_pdf(doc, path.c_str()), WS_OK) << ws_errmsg();
    ::close(held);
    std::vector<std::string> expected = kept;
    expected.push_back(".report.pdf.77.tmp");
    expected.push_back("report.pdf");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> entries = Entries(dir);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
}
