/*
 * Presents a file to libsndfile's virtual I/O as a read-only view. Reads come from the file with
 * pread, then the patches' bytes are laid over them. The size it reports grows to cover any patch
 * that reaches past the file's end. callbacks gives libsndfile one static table whose functions
 * cast their user pointer back to a PatchedFile, so the object passed with it must outlive the
 * open sound file.
 */
#include "host/PatchedFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

PatchedFile::PatchedFile (int descriptor, std::vector<Patch> patches) : descriptor_ (descriptor), patches_ (std::move (patches))
{
    struct stat status {};
    // If fstat fails, the file counts as empty and only the patches give it bytes.
    if (::fstat (descriptor, &status) == 0)
        fileSize_ = (juce::int64) status.st_size;
    size_ = fileSize_;
    // For example, a 1000-byte file with a 1-byte patch at 1000 reports 1001 bytes.
    for (const auto& patch : patches_)
        size_ = std::max (size_, patch.position + (juce::int64) patch.bytes.size());
}

juce::int64 PatchedFile::seek (juce::int64 offset, int whence)
{
    const auto base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? size_ : 0;
    if (base + offset < 0)
        return -1;
    position_ = base + offset;
    return position_;
}

juce::int64 PatchedFile::read (void* into, juce::int64 count)
{
    auto* bytes = static_cast<juce::uint8*> (into);
    // Never reads past the patched size; a position at or past it gives 0 bytes.
    count = std::max<juce::int64> (0, std::min (count, size_ - position_));

    // What the file holds there; past its end, nothing but what the patches add.
    juce::int64 done = 0;
    while (done < count && position_ + done < fileSize_)
    {
        const auto got = ::pread (descriptor_, bytes + done, (size_t) std::min (count - done, fileSize_ - position_ - done), (off_t) (position_ + done));
        if (got < 0 && errno == EINTR)
            continue;
        // The error is kept for getReadError, and the read returns only the bytes before it,
        // without the zero fill below.
        if (got < 0)
            readError_ = errno;
        if (got <= 0)
            break;
        done += got;
    }
    // Past the file's end the bytes are zero unless a patch sets them.
    if (position_ + done >= fileSize_)
    {
        std::memset (bytes + done, 0, (size_t) (count - done));
        done = count;
    }

    // Patches apply in order, so where two overlap, the later one wins.
    for (const auto& patch : patches_)
        for (size_t i = 0; i < patch.bytes.size(); ++i)
        {
            const auto at = patch.position + (juce::int64) i - position_;
            if (at >= 0 && at < done)
                bytes[at] = patch.bytes[i];
        }

    position_ += done;
    return done;
}

SF_VIRTUAL_IO& PatchedFile::callbacks()
{
    static SF_VIRTUAL_IO io {
        [] (void* self) -> sf_count_t { return static_cast<PatchedFile*> (self)->size_; },
        [] (sf_count_t offset, int whence, void* self) -> sf_count_t { return static_cast<PatchedFile*> (self)->seek (offset, whence); },
        [] (void* into, sf_count_t count, void* self) -> sf_count_t { return static_cast<PatchedFile*> (self)->read (into, count); },
        [] (const void*, sf_count_t, void*) -> sf_count_t { return 0; }, // never written
        [] (void* self) -> sf_count_t { return static_cast<PatchedFile*> (self)->position_; },
    };
    return io;
}
