/*
 * Replaces a file's contents all or nothing. It resolves a link to the file it points to, makes
 * any missing parent folders and records them, then opens a new hidden file with a random name
 * beside the target. It copies the target's permission bits to that file, writes and flushes the
 * text, and renames it over the target. Every failure after the folders are made removes the
 * temporary file and those folders, and reports only the reason.
 */
#include "ui/presets/PresetFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Tavlen::Presets
{
namespace
{
juce::String describeError (int error)
{
    return juce::String (std::strerror (error)).toLowerCase();
}

// Makes the missing folders above the file, outermost first, and remembers them so that a
// failed write can take them away again.
class FoldersMade
{
public:
    juce::Result makeParentsOf (const juce::File& file)
    {
        std::vector<juce::File> missing;
        // Walks up until a folder exists or the root is reached, so missing is innermost first:
        // with only /a present, /a/b/c/f.txt gives /a/b/c, then /a/b.
        for (auto folder = file.getParentDirectory(); ! folder.exists() && ! folder.isRoot();
             folder = folder.getParentDirectory())
            missing.push_back (folder);

        // Outermost first, so each folder's parent exists before mkdir. A folder that already
        // exists (EEXIST) is still recorded.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        {
            if (::mkdir (it->getFullPathName().toRawUTF8(), 0777) != 0 && errno != EEXIST)
                return juce::Result::fail ("the folder " + it->getFullPathName() + " cannot be made: " + describeError (errno));

            made_.push_back (*it);
        }

        return juce::Result::ok();
    }

    void removeAgain()
    {
        // Innermost first, because rmdir fails on a folder that is not empty.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            ::rmdir (it->getFullPathName().toRawUTF8()); // only while still empty
        made_.clear();
    }

private:
    std::vector<juce::File> made_;
};

// Keeps the temporary name short, so that any name the folder accepts for the preset can be
// written; hidden, so that the selector never lists it.
juce::File temporarySiblingOf (const juce::File& target)
{
    // The random 64-bit value gives at most 16 hex digits.
    return target.getSiblingFile (".preset-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
}

bool writeAll (int descriptor, const char* data, size_t size)
{
    while (size > 0)
    {
        // A partial write advances data and loops; EINTR retries the same chunk.
        const auto written = ::write (descriptor, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }

        data += written;
        size -= (size_t) written;
    }

    return true;
}

// The file that is really replaced: a link's target, so that the link itself stays.
juce::File resolveLinks (const juce::File& target)
{
    if (! target.isSymbolicLink())
        return target;

    // With nullptr, realpath allocates the buffer, hence the free below.
    char* real = ::realpath (target.getFullPathName().toRawUTF8(), nullptr);
    if (real == nullptr)
        return target;

    const juce::File resolved (juce::String::fromUTF8 (real));
    ::free (real);
    return resolved;
}
} // namespace

juce::Result PresetFileWriter::replaceWithText (const juce::File& requestedTarget, const juce::String& text)
{
    const auto target = resolveLinks (requestedTarget);

    FoldersMade folders;
    if (const auto made = folders.makeParentsOf (target); made.failed())
    {
        folders.removeAgain();
        return made;
    }

    juce::File temporary;
    int descriptor = -1;
    // O_EXCL makes a name clash fail with EEXIST; only that error tries another name, up to 100
    // times.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt)
    {
        temporary = temporarySiblingOf (target);
        descriptor = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }

    if (descriptor < 0)
    {
        // errno is saved before removeAgain's rmdir calls can overwrite it.
        const auto error = errno;
        folders.removeAgain();
        return juce::Result::fail (error == EEXIST ? juce::String ("no free temporary name beside it") : describeError (error));
    }

    auto fail = [&] (int error)
    {
        // After the close below, descriptor is -1, so a later failure does not close it twice.
        if (descriptor >= 0)
            ::close (descriptor);
        ::unlink (temporary.getFullPathName().toRawUTF8());
        folders.removeAgain();
        return juce::Result::fail (describeError (error));
    };

    struct stat existing {};
    // Only an existing regular file passes on its mode; masking with 0777 drops setuid, setgid and
    // sticky bits.
    if (::stat (target.getFullPathName().toRawUTF8(), &existing) == 0 && S_ISREG (existing.st_mode))
        ::fchmod (descriptor, existing.st_mode & 0777);

    const auto* utf8 = text.toRawUTF8();
    // The data is flushed before the rename, so the target never names a file whose contents are
    // not yet written.
    if (! writeAll (descriptor, utf8, std::strlen (utf8)) || ::fsync (descriptor) != 0)
        return fail (errno);

    const auto closed = ::close (descriptor);
    descriptor = -1;
    if (closed != 0)
        return fail (errno);

    // The temporary file sits beside the target, so the rename stays within one folder and swaps
    // the name in one step.
    if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return fail (errno);

    return juce::Result::ok();
}
} // namespace Tavlen::Presets
