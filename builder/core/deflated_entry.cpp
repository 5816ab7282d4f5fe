/*
 * Reads a file whole, deflates it in memory and wraps the result in a libzip callback source that
 * announces it as already compressed. FileDeflater::Source fills an EntryData, and EntryCallback
 * later serves its bytes and figures whenever libzip asks. The compressor state is shared by
 * successive calls, so one FileDeflater handles one file at a time, while each finished entry
 * stands on its own.
 */
#include "deflated_entry.h"

#include <zlib.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kx {
namespace {

/// One entry's bytes as libzip reads them, with what its stat tells.
struct EntryData {
    // The packed or stored bytes; size and crc below describe the original, uncompressed data
    // instead.
    std::string bytes;
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    zip_uint16_t method = ZIP_CM_STORE;
    time_t mtime = 0;
    zip_uint64_t offset = 0;
    zip_error_t error{};
};

zip_int64_t EntryCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* entry = static_cast<EntryData*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Each opening starts again at the first byte, so libzip may read the source more than
        // once.
        entry->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Never runs past the end: 10 bytes read in pieces of 4 give 4, 4, 2 and then 0, which
        // libzip takes as the end of the data.
        const zip_uint64_t n = std::min<zip_uint64_t>(length, entry->bytes.size() - entry->offset);
        std::memcpy(data, entry->bytes.data() + entry->offset, n);
        entry->offset += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = entry->size;
        stat->comp_size = entry->bytes.size();
        stat->crc = entry->crc;
        // Naming the method here, with its valid bit, is what makes libzip copy deflated bytes
        // instead of compressing them again.
        stat->comp_method = entry->method;
        stat->mtime = entry->mtime;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&entry->error, data, length);
    case ZIP_SOURCE_FREE:
        // The last call for this source; the entry was handed over by Source and is destroyed
        // here.
        zip_error_fini(&entry->error);
        delete entry;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Must list the commands handled above; -1 ends the argument list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&entry->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

// Defined ahead of the constructor and destructor, because unique_ptr needs the complete type to
// delete it.
struct FileDeflater::Stream {
    z_stream z{};
    bool ready = false;
};

// A failed initialisation does not throw: ready stays false, and Source then returns null for
// every file.
FileDeflater::FileDeflater() : m_stream(std::make_unique<Stream>()) {
    // Raw deflate data, as a ZIP entry holds it.
    m_stream->ready = deflateInit2(&m_stream->z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

FileDeflater::~FileDeflater() {
    if (m_stream->ready) deflateEnd(&m_stream->z);
}

zip_source_t* FileDeflater::Source(zip_t* archive, const std::filesystem::path& path, bool* stored) {
    std::ifstream in(path, std::ios::binary);
    // On a null return *stored is not written, so the caller must test the pointer first.
    if (!in || !m_stream->ready) return nullptr;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    auto entry = std::make_unique<EntryData>();
    zip_error_init(&entry->error);
    entry->size = raw.size();
    entry->crc = static_cast<zip_uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size())));
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    entry->mtime = ec ? std::time(nullptr)
                      : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));

    z_stream& z = m_stream->z;
    // Clears the previous file's state and totals but keeps the allocated memory and settings.
    deflateReset(&z);
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream.
    std::string packed(deflateBound(&z, static_cast<uLong>(raw.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    // Packing must save at least one byte: 1000 bytes packed to 400 are deflated, while an empty
    // file would pack to 2 bytes and is therefore stored.
    const bool deflated = deflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out < raw.size();
    if (deflated) {
        packed.resize(z.total_out);
        entry->bytes = std::move(packed);
        entry->method = ZIP_CM_DEFLATE;
    } else {
        entry->bytes = std::move(raw);
        entry->method = ZIP_CM_STORE;
    }
    *stored = !deflated;
    zip_source_t* source = zip_source_function(archive, EntryCallback, entry.get());
    // Once the source exists it owns the entry and frees it through ZIP_SOURCE_FREE; if creation
    // failed, the unique_ptr still deletes it.
    if (source != nullptr) static_cast<void>(entry.release());
    return source;
}

}  // namespace kx
