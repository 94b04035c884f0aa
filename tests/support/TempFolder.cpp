/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction; entering it moves the whole process's working directory, so entered
 * folders must be destroyed in reverse order.
 */
#include "support/TempFolder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace Orv::Test
{
TempFolder::TempFolder(bool aEnter)
{
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    // For example orv-test-4242-0-93: the process id separates test binaries running side by side,
    // the counter folders within one process.
    const std::string name = "orv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(device());
    myPath = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(myPath);
    if (aEnter)
    {
        myPreviousWorkingDirectory = std::filesystem::current_path();
        std::filesystem::current_path(myPath);
        myEntered = true;
    }
}

TempFolder::~TempFolder()
{
    std::error_code error;
    if (myEntered)
    {
        // Left before the folder is removed; the error_code overload keeps a failure from throwing
        // out of the destructor.
        std::filesystem::current_path(myPreviousWorkingDirectory, error);
    }
    std::filesystem::remove_all(myPath, error);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& aRelative, std::string_view aContents) const
{
    // aRelative must be relative: an absolute path would replace myPath here.
    const std::filesystem::path full = myPath / aRelative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream stream(full, std::ios::binary | std::ios::trunc);
    stream.write(aContents.data(), static_cast<std::streamsize>(aContents.size()));
    return full;
}

std::filesystem::path TempFolder::MakeFolder(const std::filesystem::path& aRelative) const
{
    const std::filesystem::path full = myPath / aRelative;
    std::filesystem::create_directories(full);
    return full;
}
} // namespace Orv::Test
