/*
** DocumentFiles.cpp: a print document written as PDF (by the print back end) and as plain
** text, so that a person can look at what was printed, a picture of windows written as PNG;
** and the safe writing of these files.
*/
#include "DocumentFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "PrintBackend.h"

namespace wsdoc {

namespace {

std::string Reason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z')))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// A save that was killed leaves its new file (".NAME.NNN.tmp") beside its output: a later save
// there removes such files once no process holds them. Each save holds its own locked from its
// creation until it is moved in place, so only what no running save writes is taken; files of
// other names, of other owners, links and folders are left alone.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const std::string prefix = "." + name + ".", suffix = ".tmp";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string path = folder + file;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, there{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &there) == 0 && there.st_dev == held.st_dev &&
            there.st_ino == held.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// A file written beside its output and moved in place of it when complete; removed otherwise.
class NewFile {
public:
    explicit NewFile(const char* path) : FPath(path) {}
    ~NewFile() {
        if (!FTemp.empty()) ::unlink(FTemp.c_str());  // while still held
        if (FFd >= 0) ::close(FFd);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool Open(std::string& error) {
        struct stat there {};
        mode_t mode = 0666;
        bool keepMode = false;
        if (::lstat(FPath.c_str(), &there) == 0) {
            if (S_ISLNK(there.st_mode)) return Fail(error, "it is a symbolic link");
            if (!S_ISREG(there.st_mode)) return Fail(error, "it is not a regular file");
            mode = there.st_mode & 07777;
            keepMode = true;
        } else if (errno != ENOENT) {
            return Fail(error, Reason(errno));
        }
        const size_t slash = FPath.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : FPath.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? FPath : FPath.substr(slash + 1);
        RemoveLeftovers(folder, name);
        // A name of its own in the output's folder (the move in place cannot cross a disk).
        unsigned long salt = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                             static_cast<unsigned long>(std::time(nullptr)) ^ reinterpret_cast<uintptr_t>(this);
        for (int attempt = 0; attempt < 100; ++attempt) {
            salt = salt * 6364136223846793005ull + 1442695040888963407ull;
            const std::string temp = folder + "." + name + "." + std::to_string((salt >> 16) % 1000000000) + ".tmp";
            // Created with the mode a new file gets (less the umask); an output that was there
            // keeps its own.
            FFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (FFd >= 0) {
                // Held from here to its move in place. Another save that took it for a leftover
                // in the moment before (and removes it) leaves this name to it.
                struct stat held {
                }, there{};
                if (::flock(FFd, LOCK_EX | LOCK_NB) != 0 || ::fstat(FFd, &held) != 0 ||
                    ::lstat(temp.c_str(), &there) != 0 || there.st_ino != held.st_ino || there.st_dev != held.st_dev) {
                    ::close(FFd);
                    FFd = -1;
                    continue;
                }
                FTemp = temp;
                if (keepMode && ::fchmod(FFd, mode) != 0) return Fail(error, Reason(errno));
                return true;
            }
            if (errno != EEXIST) return Fail(error, Reason(errno));
        }
        return Fail(error, "no name is free for the new file");
    }

    // Buffered (the PDF writer hands over a few bytes at a time); records the first failure,
    // later writes are skipped.
    bool Write(const void* data, size_t size) {
        if (FErrno) return false;
        if (FBuffer.size() + size <= kBuffer) {
            FBuffer.append(static_cast<const char*>(data), size);
            return true;
        }
        if (!Flush()) return false;
        if (size <= kBuffer) {
            FBuffer.append(static_cast<const char*>(data), size);
            return true;
        }
        return WriteOut(data, size);
    }

    bool Failed() const { return FErrno != 0; }
    std::string WriteError() { return Message(Reason(FErrno)); }

    // Flushes, closes and moves the file in place of the output.
    bool Commit(std::string& error) {
        Flush();
        if (FErrno) return Fail(error, Reason(FErrno));
        if (::fsync(FFd) != 0 && errno != EINVAL) return Fail(error, Reason(errno));
        // Moved while still held, so that no other save takes it for a leftover on the way.
        if (::rename(FTemp.c_str(), FPath.c_str()) != 0) return Fail(error, Reason(errno));
        FTemp.clear();
        const int fd = FFd;
        FFd = -1;
        if (::close(fd) != 0) return Fail(error, Reason(errno));
        return true;
    }

    std::string Message(const std::string& why) const { return "cannot write " + FPath + ": " + why; }

private:
    static constexpr size_t kBuffer = 1 << 16;

    bool Flush() {
        const bool written = WriteOut(FBuffer.data(), FBuffer.size());
        FBuffer.clear();
        return written;
    }

    bool WriteOut(const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0 && FErrno == 0) {
            const ssize_t n = ::write(FFd, p, size);
            if (n < 0) {
                if (errno != EINTR) FErrno = errno;
                continue;
            }
            if (n == 0) {
                FErrno = EIO;
                break;
            }
            p += n;
            size -= static_cast<size_t>(n);
        }
        return FErrno == 0;
    }

    bool Fail(std::string& error, const std::string& why) {
        error = Message(why);
        return false;
    }

    std::string FPath, FTemp;
    int FFd = -1;
    int FErrno = 0;
    std::string FBuffer;
};

int WriteTo(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<NewFile*>(closure)->Write(data, length) ? 1 : 0;
}

}  // namespace

bool WriteFile(const char* path, const std::string& bytes, std::string& error) {
    NewFile file(path);
    if (!file.Open(error)) return false;
    file.Write(bytes.data(), bytes.size());
    return file.Commit(error);
}

bool SavePdf(int doc, const char* path, std::string& error) {
    if (ws_doc_page_size(doc, nullptr, nullptr) != WS_OK) {
        error = "no such document";
        return false;
    }
    const ws_print_backend* backend = Backend(error);
    if (!backend) return false;
    NewFile file(path);
    if (!file.Open(error)) return false;
    const ws_backend_doc reader{doc,           ws_doc_page_size, ws_doc_title, ws_doc_page_count, ws_doc_op_count,
                                ws_doc_op_get, ws_doc_op_pixels};
    char why[256] = "";
    if (!backend->save_pdf(&reader, WriteTo, &file, why, sizeof why)) {
        // A failed write is named by its own cause rather than the PDF writer's.
        error = file.Failed() ? file.WriteError() : file.Message(why);
        return false;
    }
    return file.Commit(error);
}

bool SavePng(const ws_backend_picture& picture, const char* path, std::string& error) {
    const ws_print_backend* backend = Backend(error);
    if (!backend) return false;
    NewFile file(path);
    if (!file.Open(error)) return false;
    char why[256] = "";
    if (!backend->save_png(&picture, WriteTo, &file, why, sizeof why)) {
        error = file.Failed() ? file.WriteError() : file.Message(why);
        return false;
    }
    return file.Commit(error);
}

bool SaveText(int doc, const char* path, std::string& error) {
    if (ws_doc_page_size(doc, nullptr, nullptr) != WS_OK) {
        error = "no such document";
        return false;
    }
    std::string text;
    const int pages = ws_doc_page_count(doc);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) text += '\f';
        text += ws_doc_page_text(doc, page);
    }
    return WriteFile(path, text, error);
}

}  // namespace wsdoc
