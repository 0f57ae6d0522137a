/*
 * Builds and reads compound files, as OLE structured storage, through libgsf for the test
 * fixtures, and finds byte offsets inside such files. writeCompoundFile writes each stream under
 * the root, or under one storage made for the part of its path before the last slash. It then
 * closes streams, storages, the root and the sink in that order. readCompoundFileWithGsf walks the
 * storages recursively and returns every stream with its slash-joined path. The offset helpers
 * read the file's header fields directly and assume 512-byte sectors.
 */
#include "compound_file_builder.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <map>
#include <memory>

namespace fixtures {

namespace {

struct GObjectUnref {
    // Drops the reference held on a libgsf GObject when a GsfPtr lets go of it.
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// Takes ownership of the GError and frees it once its message is copied; a null error, or one with
// no message, gives just `what`.
std::string describe(GError* error, const char* what)
{
    std::unique_ptr<GError, GErrorFree> owned(error);
    return std::string(what) + (error && error->message ? std::string(": ") + error->message : std::string());
}

void initialiseGsf()
{
    // A function-local static runs gsf_init once per process, however many fixtures are written or
    // read.
    static const bool done = [] {
        gsf_init();
        return true;
    }();
    (void)done;
}

// A child output made by libgsf is also kept by its parent, so closing in the right order matters:
// children before parents, the outfile before the sink.
bool writeStream(GsfOutfile* parent, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    // FALSE asks for a plain stream rather than a storage.
    GsfPtr<GsfOutput> child(gsf_outfile_new_child(parent, name.c_str(), FALSE));
    if (!child)
        return false;
    // An empty stream is not written to, but it is still closed, so it exists with no bytes.
    const bool wrote = bytes.empty() || gsf_output_write(child.get(), bytes.size(), bytes.data());
    // Close runs even when the write failed, so the parent never keeps a child left open.
    return gsf_output_close(child.get()) && wrote;
}

bool readAll(GsfInput* input, std::vector<std::uint8_t>& out)
{
    // The whole stream is read into one buffer, at most 4096 bytes per read.
    const gsf_off_t size = gsf_input_size(input);
    out.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < out.size()) {
        const size_t chunk = std::min<size_t>(out.size() - done, 4096);
        if (!gsf_input_read(input, chunk, out.data() + done))
            return false;
        done += chunk;
    }
    return true;
}

bool collect(GsfInfile* storage, const std::string& prefix, std::vector<CompoundStream>& out)
{
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(storage, i);
        GsfPtr<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child || !name)
            return false;
        const std::string path = prefix.empty() ? std::string(name) : prefix + "/" + name;
        // libgsf answers -1 children for a stream and 0 or more for a storage.
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            if (!collect(GSF_INFILE(child.get()), path, out))
                return false;
            continue;
        }
        CompoundStream stream{path, {}};
        if (!readAll(child.get(), stream.bytes))
            return false;
        out.push_back(std::move(stream));
    }
    return true;
}

} // namespace

bool writeCompoundFile(const std::string& filePath, const std::vector<CompoundStream>& streams, std::string* error,
                       int sectorSize)
{
    initialiseGsf();
    GError* gerror = nullptr;
    GsfPtr<GsfOutput> sink(gsf_output_stdio_new(filePath.c_str(), &gerror));
    if (!sink) {
        if (error)
            *error = describe(gerror, "cannot create the file");
        return false;
    }
    // The sector size is the caller's; 64 is passed as the small-block size.
    GsfPtr<GsfOutfile> root(gsf_outfile_msole_new_full(sink.get(), static_cast<guint>(sectorSize), 64));
    if (!root) {
        if (error)
            *error = "libgsf made no compound file";
        return false;
    }
    bool ok = true;
    std::map<std::string, GsfPtr<GsfOutfile>> storages;
    for (const CompoundStream& stream : streams) {
        GsfOutfile* parent = root.get();
        std::string name = stream.path;
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            const std::string storageName = name.substr(0, slash);
            // One storage per distinct prefix, made the first time it is seen, so streams with the
            // same prefix share it.
            auto& storage = storages[storageName];
            if (!storage)
                storage.reset(GSF_OUTFILE(gsf_outfile_new_child(root.get(), storageName.c_str(), TRUE)));
            parent = storage.get();
            name = name.substr(slash + 1);
        }
        // The first failure stops writing, but everything made so far is still closed below.
        if (!parent || !writeStream(parent, name, stream.bytes)) {
            ok = false;
            if (error)
                *error = "libgsf could not write the stream " + stream.path;
            break;
        }
    }
    // Storages are closed before the root, so every child is closed before its parent.
    for (auto& [name, storage] : storages)
        ok = gsf_output_close(GSF_OUTPUT(storage.get())) && ok;
    storages.clear();
    // Closing the compound file closes its sink too.
    ok = gsf_output_close(GSF_OUTPUT(root.get())) && ok;
    root.reset();
    // Closes the sink here only if closing the root did not already close it.
    if (!gsf_output_is_closed(sink.get()))
        ok = gsf_output_close(sink.get()) && ok;
    // A general message is set only when no more specific one was recorded earlier.
    if (!ok && error && error->empty())
        *error = "libgsf could not close the file";
    return ok;
}

std::optional<std::vector<CompoundStream>> readCompoundFileWithGsf(const std::string& filePath, std::string* error)
{
    initialiseGsf();
    GError* gerror = nullptr;
    GsfPtr<GsfInput> source(gsf_input_stdio_new(filePath.c_str(), &gerror));
    if (!source) {
        if (error)
            *error = describe(gerror, "cannot open the file");
        return std::nullopt;
    }
    GsfPtr<GsfInfile> root(gsf_infile_msole_new(source.get(), &gerror));
    if (!root) {
        if (error)
            *error = describe(gerror, "libgsf cannot read it");
        return std::nullopt;
    }
    std::vector<CompoundStream> streams;
    if (!collect(root.get(), std::string(), streams)) {
        if (error)
            *error = "libgsf could not read every stream";
        return std::nullopt;
    }
    return streams;
}

std::int64_t sectorOffset(std::uint32_t sector)
{
    // Sector n starts after the 512-byte header, so sector 0 is at byte 512 and sector 3 at byte
    // 2048.
    return (static_cast<std::int64_t>(sector) + 1) * 512;
}

std::uint32_t u32At(const char* file, std::int64_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(file + at);
    // Reads four bytes as an unsigned little-endian number.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t directoryEntryOffset(const char* file, std::size_t size, const std::string& name)
{
    // Header byte 48 holds the first directory sector; only that sector's four 128-byte entries
    // are searched, and -1 means the name was not found.
    const std::int64_t directory = sectorOffset(u32At(file, 48));
    for (std::int64_t at = directory; at + 128 <= directory + 512 && at + 128 <= static_cast<std::int64_t>(size);
         at += 128) {
        // Byte 64 gives the name's length in bytes, counting its terminating NUL, so 10 bytes give
        // 4 UTF-16 units.
        const int units =
            ((static_cast<unsigned char>(file[at + 64]) | (static_cast<unsigned char>(file[at + 65]) << 8)) / 2) - 1;
        std::string entryName;
        for (int i = 0; i < units && i < 32; ++i)
            entryName += file[at + 2 * i]; // the fixtures' names are ASCII
        if (entryName == name)
            return at;
    }
    return -1;
}

std::int64_t fatEntryOffset(const char* file, std::size_t, std::uint32_t sector)
{
    // Header byte 76 names the first FAT sector, which holds 4-byte entries, so sectors 0 to 127
    // are found there.
    return sectorOffset(u32At(file, 76)) + 4 * static_cast<std::int64_t>(sector);
}

} // namespace fixtures
