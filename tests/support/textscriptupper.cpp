// A program text script as users write them: it reads the text from the shared
// memory named in VOSTREL_TEXT_MEMORY (UTF-16, zero-terminated) and writes it upper
// case to its standard output.
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main()
{
    const char* name = std::getenv("VOSTREL_TEXT_MEMORY");
    if (!name) {
        std::fputs("VOSTREL_TEXT_MEMORY is not set\n", stderr);
        return 2;
    }
    const int descriptor = ::shm_open(name, O_RDONLY, 0);
    if (descriptor < 0) {
        std::perror(name);
        return 2;
    }
    struct stat info{};
    if (::fstat(descriptor, &info) != 0 || info.st_size < 2)
        return 3;
    const void* block = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
    if (block == MAP_FAILED)
        return 4;
    const auto* units = static_cast<const char16_t*>(block);
    const size_t capacity = size_t(info.st_size) / sizeof(char16_t);
    size_t length = 0;
    while (length < capacity && units[length] != 0)
        ++length;
    const QByteArray upper = QString::fromUtf16(units, qsizetype(length)).toUpper().toUtf8();
    std::fwrite(upper.constData(), 1, size_t(upper.size()), stdout);
    return 0;
}
