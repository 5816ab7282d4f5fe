#include "package_zip.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "deflated_entry.h"
#include "kxsb_constants.h"
#include "path/path_codec.h"
#include "path/regular_file.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string OpenErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

void SetReason(std::string* reason, std::string text) {
    if (reason != nullptr) *reason = std::move(text);
}

// Why an unpacking stopped, for the author (CP932). Each names the entry of the package, never
// the folder it was being unpacked into.

std::string TooManyEntriesText(zip_int64_t count, std::uint64_t limit) {
    return Cp932Literal(u8"含まれているファイルが多すぎます。(") + std::to_string(count) +
           Cp932Literal(u8" 個、上限 ") + std::to_string(limit) + Cp932Literal(u8" 個)");
}

std::string TooLargeText(std::uint64_t limit) {
    return Cp932Literal(u8"展開した大きさが上限を超えます。(上限 ") + std::to_string(limit) + Cp932Literal(u8" バイト)");
}

std::string LargerThanDeclaredText(std::string_view name, std::uint64_t declared) {
    return Cp932Literal(u8"記録されている大きさ (") + std::to_string(declared) +
           Cp932Literal(u8" バイト) より大きく展開されるファイルが含まれています: ") + std::string(name);
}

std::string EntryUnreadableText(std::string_view name, std::string_view why) {
    return Cp932Literal(u8"ファイルを展開できません: ") + std::string(name) + " (" + std::string(why) + ")";
}

std::string EntryUnwritableText(std::string_view name, int error) {
    return Cp932Literal(u8"展開したファイルを書き込めません: ") + std::string(name) + " (" +
           ToCp932(std::generic_category().message(error)) + ")";
}

/// Why the package at path could not be opened as a ZIP file (CP932), for the author.
std::string UnzipOpenErrorText(int code, std::string_view path) {
    if (!PathTextExists(path)) return Cp932Literal(u8"ファイルが見つかりません。");
    switch (code) {
    case ZIP_ER_NOZIP: return Cp932Literal(u8"ZIP 形式のファイルではありません。");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF: return Cp932Literal(u8"ZIP 形式のファイルが壊れています。");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ: return Cp932Literal(u8"ファイルを開けません。(") + OpenErrorText(code) + ")";
    default: return Cp932Literal(u8"ZIP 形式のファイルとして読めません。(") + OpenErrorText(code) + ")";
    }
}

/// The name of entry index as a CP932 path text: a name that reads the same raw and as the
/// format says is ASCII or marked UTF-8 and is converted; any other name is taken as the CP932
/// bytes the authoring system's archivers store.
std::string EntryNameText(zip_t* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    if (raw == nullptr) return {};
    if (strict != nullptr && std::string_view(raw) == std::string_view(strict)) return ToCp932(raw);
    return raw;
}

/// True when the native path lies inside folder (both made absolute without following links
/// that do not exist yet).
bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto [fEnd, pIt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    // A trailing empty part of folder ("dir/") matches anything.
    return fEnd == f.end() || (std::next(fEnd) == f.end() && fEnd->empty());
}

/// The bytes an unpacking may still write, and which bound that is.
struct ByteBudget {
    std::uint64_t left = 0;
    bool freeSpace = false;  ///< the free space of the disk, not the fixed ceiling
};

/// Why WriteEntry stopped.
enum class EntryResult { Written, Failed, OverBudget };

/// The bytes unpacked so far of all that the package declares, told to a PackageProgress.
struct UnpackedShare {
    const PackageProgress& progress;
    std::uint64_t total = 0;
    std::uint64_t done = 0;
    void Add(std::uint64_t bytes) {
        done += bytes;
        if (progress && total > 0) progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(total)));
    }
};

/// Writes the data of entry index (named name) into target, counting what is really unpacked:
/// more than the entry declares (declared, when known) or than the budget holds stops it.
EntryResult WriteEntry(zip_t* archive, zip_uint64_t index, std::string_view name, const fs::path& target,
                       std::optional<std::uint64_t> declared, ByteBudget& budget, UnpackedShare& share,
                       std::string* reason) {
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) {
        SetReason(reason, EntryUnreadableText(name, zip_strerror(archive)));
        return EntryResult::Failed;
    }
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        SetReason(reason, EntryUnwritableText(name, errno != 0 ? errno : EIO));
        return EntryResult::Failed;
    }
    std::vector<char> buffer(64 * 1024);
    std::uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            SetReason(reason, EntryUnreadableText(name, zip_file_strerror(in.get())));
            return EntryResult::Failed;
        }
        if (n == 0) break;
        const auto count = static_cast<std::uint64_t>(n);
        written += count;
        if (declared && written > *declared) {
            SetReason(reason, LargerThanDeclaredText(name, *declared));
            return EntryResult::Failed;
        }
        if (count > budget.left) return EntryResult::OverBudget;
        budget.left -= count;
        out.write(buffer.data(), n);
        share.Add(count);
    }
    errno = 0;
    out.close();
    if (!out) {
        SetReason(reason, EntryUnwritableText(name, errno != 0 ? errno : EIO));
        return EntryResult::Failed;
    }
    return EntryResult::Written;
}

/// What an unpacking made, so that a failed one can take it away again.
class Unpacked {
public:
    explicit Unpacked(fs::path root) : root_(std::move(root)) {}
    Unpacked(const Unpacked&) = delete;
    Unpacked& operator=(const Unpacked&) = delete;

    /// Makes folder and the folders above it up to the root, noting those that were missing.
    void MakeFolder(const fs::path& folder) {
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path p = folder; !p.empty() && p != root_ && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
            missing.push_back(p);
            if (p == p.parent_path()) break;
        }
        fs::create_directories(folder, ec);
        folders_.insert(folders_.end(), missing.rbegin(), missing.rend());
    }
    void NoteFile(const fs::path& file) { files_.push_back(file); }

    /// Removes the files written and the folders made, the deepest first.
    void Remove() {
        std::error_code ec;
        for (const fs::path& file : files_) fs::remove(file, ec);
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fs::remove_all(*it, ec);
        files_.clear();
        folders_.clear();
    }

private:
    fs::path root_;
    std::vector<fs::path> files_;
    std::vector<fs::path> folders_;
};

/// The ZIP file at path, opened only when it is a regular file (a pipe would never end).
zip_t* OpenPackage(std::string_view path, int& error) {
    const int fd = OpenRegularFile(NativePath(path));
    if (fd < 0) {
        error = ZIP_ER_OPEN;
        return nullptr;
    }
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) ::close(fd);  // on success the archive owns the descriptor
    return archive;
}

}  // namespace

bool IsSafeEntryName(std::string_view name) { return IsContainedRelativePathText(name); }

std::string UnsafeEntryText(std::string_view name) {
    return Cp932Literal(u8"展開先のフォルダの外を指す名前のファイルが含まれています: ") + std::string(name);
}

UnzipResult UnzipPackage(std::string_view packagePath, std::string_view targetFolder,
                         std::string* reason, const UnzipLimits& limits, const PackageProgress& progress) {
    int error = 0;
    ZipHandle archive(OpenPackage(packagePath, error));
    if (!archive) {
        SetReason(reason, UnzipOpenErrorText(error, packagePath));
        return UnzipResult::Failed;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        SetReason(reason, EntryUnreadableText("", zip_strerror(archive.get())));
        return UnzipResult::Failed;
    }
    if (static_cast<std::uint64_t>(count) > limits.entries) {
        SetReason(reason, TooManyEntriesText(count, limits.entries));
        return UnzipResult::Failed;
    }
    std::vector<std::string> names;
    std::vector<std::optional<std::uint64_t>> declared;
    std::uint64_t total = 0;  // the declared sizes, added without overflowing
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        std::optional<std::uint64_t> size;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE) != 0) {
            size = stat.size;
            total = stat.size > UINT64_MAX - total ? UINT64_MAX : total + stat.size;
        }
        std::string name = EntryNameText(archive.get(), static_cast<zip_uint64_t>(i));
        if (!IsSafeEntryName(name)) {
            SetReason(reason, UnsafeEntryText(name));
            return UnzipResult::Failed;
        }
        names.push_back(std::move(name));
        declared.push_back(size);
    }
    const fs::path folder = NativePath(targetFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // What the package declares is checked before anything is written, and what it really holds
    // while it is written.
    ByteBudget budget{limits.bytes, false};
    const fs::space_info space = fs::space(folder, ec);
    if (!ec && space.available < budget.left) budget = {space.available, true};
    if (total > budget.left) {
        if (!ec && total > space.available) return UnzipResult::NoSpace;
        SetReason(reason, TooLargeText(limits.bytes));
        return UnzipResult::Failed;
    }
    Unpacked unpacked(folder);
    UnpackedShare share{progress, total};
    const auto fail = [&unpacked](UnzipResult result) {
        unpacked.Remove();
        return result;
    };
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        // A folder entry ends in a separator character; "表" ends in the byte of '\\' and is none.
        const bool isFolder = EndsWithSeparator(name);
        const fs::path target = NativePath(PathText(folder) + "/" + name);
        if (target.empty() || !IsInside(target, folder)) {
            SetReason(reason, UnsafeEntryText(name));
            return fail(UnzipResult::Failed);
        }
        unpacked.MakeFolder(isFolder ? target : target.parent_path());
        if (isFolder) continue;
        unpacked.NoteFile(target);
        switch (WriteEntry(archive.get(), static_cast<zip_uint64_t>(i), name, target,
                           declared[static_cast<std::size_t>(i)], budget, share, reason)) {
        case EntryResult::Written:
            break;
        case EntryResult::Failed:
            return fail(UnzipResult::Failed);
        case EntryResult::OverBudget:
            if (budget.freeSpace) return fail(UnzipResult::NoSpace);
            SetReason(reason, TooLargeText(limits.bytes));
            return fail(UnzipResult::Failed);
        }
    }
    return PathTextIsRegularFile(PathText(folder) + "/" + std::string(KXSB_MANIFEST_FILE))
               ? UnzipResult::Done
               : UnzipResult::NoManifest;
}

int ZipPackage(std::string_view packagePath, std::string_view workFolder, std::string& output,
               const PackageProgress& progress) {
    output.clear();
    const fs::path folder = NativePath(workFolder);
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
    }
    if (ec || files.empty()) {
        output = PathText(folder) + (ec ? "\n" + ToCp932(ec.message()) : std::string());
        return 1;
    }
    std::sort(files.begin(), files.end());

    // libzip writes the whole archive into a temporary file beside the target in zip_close and
    // renames it over the target only then; ZIP_TRUNCATE ignores what the old file holds.
    int error = 0;
    ZipHandle archive(zip_open(NativePath(packagePath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        output = OpenErrorText(error);
        return 2;
    }
    // Files are deflated here with one reused compressor (libzip would set one up per file, at
    // its slowest level); a large file is left to libzip, which reads it while it writes.
    constexpr std::uintmax_t IN_MEMORY_LIMIT = 16u << 20;
    FileDeflater deflater;
    for (const fs::path& file : files) {
        const std::string name = PathText(file.lexically_relative(folder));
        bool stored = false;
        const bool large = fs::file_size(file, ec) > IN_MEMORY_LIMIT || ec;
        zip_source_t* source = large ? zip_source_file(archive.get(), file.c_str(), 0, -1)
                                     : deflater.Source(archive.get(), file, &stored);
        const zip_int64_t index = source == nullptr ? -1
            : zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            if (source != nullptr) zip_source_free(source);
            output = source == nullptr ? PathText(file) : std::string(zip_strerror(archive.get()));
            return 3;
        }
        if (large || stored) {
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                     stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 6);
        }
    }
    // libzip does the packing in zip_close and tells how far it is meanwhile.
    if (progress) {
        zip_register_progress_callback_with_state(
            archive.get(), 0.01,
            [](zip_t*, double done, void* heard) { (*static_cast<const PackageProgress*>(heard))(done); }, nullptr,
            const_cast<PackageProgress*>(&progress));
    }
    if (zip_close(archive.get()) != 0) {
        output = zip_strerror(archive.get());
        return 4;  // the handle is discarded, with the temporary file
    }
    static_cast<void>(archive.release());
    return 0;
}

}  // namespace kx
