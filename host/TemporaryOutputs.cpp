#include "host/TemporaryOutputs.h"

#include "host/FileChecks.h"
#include "host/InterruptCleanup.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String reason (int error)
{
    return juce::String (std::strerror (error)).toLowerCase();
}

constexpr const char* backupSuffix = ".old";

// A hidden name beside the target: "." + the target's name + suffix, the name cut short (at a
// character boundary) so that even the backup name made from it fits in NAME_MAX.
juce::File hiddenSibling (const juce::File& target, const juce::String& suffix)
{
    std::string name = target.getFileName().toStdString();
    const auto room = (size_t) NAME_MAX - 1 - (size_t) suffix.getNumBytesAsUTF8() - std::strlen (backupSuffix);
    if (name.size() > room)
    {
        name.resize (room);
        while (! name.empty() && (static_cast<unsigned char> (name.back()) & 0xC0) == 0x80)
            name.pop_back();
        if (! name.empty() && (static_cast<unsigned char> (name.back()) & 0x80) != 0)
            name.pop_back(); // the lead byte of the character cut off
    }
    return target.getSiblingFile ("." + juce::String::fromUTF8 (name.data(), (int) name.size()) + suffix);
}

// Copies a file's bytes into a new file; false with errno set when that fails (the copy is then
// removed again).
bool copyFile (const juce::File& from, const juce::File& to)
{
    const auto source = ::open (from.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    const auto copy = ::open (to.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (copy < 0)
    {
        const auto openError = errno;
        ::close (source);
        errno = openError;
        return false;
    }

    // Put back in its place, the copy should be what the file was, permissions included.
    struct stat status {};
    if (::fstat (source, &status) == 0)
        ::fchmod (copy, status.st_mode & 0777);

    bool copied = true;
    char buffer[65536];
    for (;;)
    {
        auto count = ::read (source, buffer, sizeof (buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            copied = count == 0;
            break;
        }
        for (const char* next = buffer; count > 0 && copied;)
        {
            const auto written = ::write (copy, next, (size_t) count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                if (written == 0)
                    errno = ENOSPC;
                copied = false;
                break;
            }
            next += written;
            count -= written;
        }
        if (! copied)
            break;
    }

    const auto copyError = errno;
    ::close (source);
    if (::close (copy) != 0 && copied)
        copied = false;
    if (! copied)
    {
        ::unlink (to.getFullPathName().toRawUTF8());
        errno = copyError;
    }
    return copied;
}
} // namespace

TemporaryOutputs::TemporaryOutputs()
{
    InterruptCleanup::install();
}

TemporaryOutputs::~TemporaryOutputs()
{
    discard();
}

int TemporaryOutputs::add (const juce::File& target, juce::String& error)
{
    Output output;
    output.target = target;

    // Until the file is remembered for clean-up, an interruption must wait.
    const InterruptCleanup::Blocker blocker;

    for (int attempt = 0; attempt < 100 && output.descriptor < 0; ++attempt)
    {
        output.temporary = hiddenSibling (target, ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()).paddedLeft ('0', 16));
        const auto* path = output.temporary.getFullPathName().toRawUTF8();

        output.cleanupSlot = InterruptCleanup::remember (path);
        if (output.cleanupSlot < 0)
        {
            error = "cannot write " + FileChecks::quoted (target) + ": too many outputs or too long a path";
            return -1;
        }

        output.descriptor = ::open (path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (output.descriptor < 0)
        {
            const auto openError = errno;
            InterruptCleanup::forget (output.cleanupSlot);
            output.cleanupSlot = -1;
            if (openError != EEXIST)
            {
                error = "cannot write " + FileChecks::quoted (target) + ": " + reason (openError);
                return -1;
            }
        }
    }

    if (output.descriptor < 0)
    {
        error = "cannot write " + FileChecks::quoted (target) + ": no free temporary name beside it";
        return -1;
    }

    // The permissions of the file it replaces, but never its set-user-ID or set-group-ID bit.
    struct stat existing {};
    if (::stat (target.getFullPathName().toRawUTF8(), &existing) == 0)
        ::fchmod (output.descriptor, existing.st_mode & 0777);

    outputs_.push_back (output);
    return (int) outputs_.size() - 1;
}

bool TemporaryOutputs::write (int index, const void* data, size_t size, juce::String& error)
{
    const auto& output = outputs_[(size_t) index];
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = ::write (output.descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            error = "cannot write " + FileChecks::quoted (output.target) + ": " + reason (written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

bool TemporaryOutputs::commit (juce::String& error)
{
    // Every file complete on disk before the first one replaces its target.
    for (auto& output : outputs_)
    {
        auto failure = ::fsync (output.descriptor) != 0 ? errno : 0;
        if (::close (output.descriptor) != 0 && failure == 0)
            failure = errno;
        output.descriptor = -1;

        if (failure != 0)
        {
            error = "cannot write " + FileChecks::quoted (output.target) + ": " + reason (failure);
            discard();
            return false;
        }
    }

    // Each existing target but the last gets a second name (a hard link) before anything is
    // renamed, so that a rename failing part-way can put back the files already replaced: all
    // targets change, or none. Where no link can be made (no hard links on that file system, or
    // another user's file under protected hard links) a copy serves; without either, nothing is
    // replaced.
    const InterruptCleanup::Blocker blocker;
    std::vector<juce::File> keptOriginals (outputs_.size());
    auto removeKeptOriginals = [&keptOriginals]
    {
        for (const auto& kept : keptOriginals)
            if (kept != juce::File())
                ::unlink (kept.getFullPathName().toRawUTF8());
    };

    for (size_t i = 0; i + 1 < outputs_.size(); ++i)
    {
        const auto& output = outputs_[i];
        struct stat status {};
        if (::lstat (output.target.getFullPathName().toRawUTF8(), &status) != 0)
            continue; // nothing there yet: undone by removing the new file

        const auto kept = output.temporary.getSiblingFile (output.temporary.getFileName() + backupSuffix);
        if (::link (output.target.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) != 0 && ! copyFile (output.target, kept))
        {
            error = "cannot replace " + FileChecks::quoted (output.target) + ": no backup of it can be made to undo a failure (" + reason (errno) + ")";
            removeKeptOriginals();
            discard();
            return false;
        }
        keptOriginals[i] = kept;
    }

    for (size_t i = 0; i < outputs_.size(); ++i)
    {
        auto& output = outputs_[i];
        if (::rename (output.temporary.getFullPathName().toRawUTF8(), output.target.getFullPathName().toRawUTF8()) != 0)
        {
            error = "cannot replace " + FileChecks::quoted (output.target) + ": " + reason (errno);
            for (size_t done = 0; done < i; ++done)
            {
                const auto& target = outputs_[done].target.getFullPathName();
                if (keptOriginals[done] != juce::File())
                    ::rename (keptOriginals[done].getFullPathName().toRawUTF8(), target.toRawUTF8());
                else
                    ::unlink (target.toRawUTF8());
            }
            removeKeptOriginals();
            discard();
            return false;
        }
        InterruptCleanup::forget (output.cleanupSlot);
        output.cleanupSlot = -1;
    }

    removeKeptOriginals();
    outputs_.clear();
    return true;
}

void TemporaryOutputs::discard()
{
    const InterruptCleanup::Blocker blocker;
    for (auto& output : outputs_)
    {
        if (output.descriptor >= 0)
            ::close (output.descriptor);
        if (output.cleanupSlot >= 0)
        {
            ::unlink (output.temporary.getFullPathName().toRawUTF8());
            InterruptCleanup::forget (output.cleanupSlot);
        }
    }
    outputs_.clear();
}
