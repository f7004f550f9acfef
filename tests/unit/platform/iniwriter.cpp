// Writes the keys Key0 .. Key<count - 1> of one section into a settings file, one
// locked write each, so that tests can run writers in processes of their own.
// Arguments: the file, the section, the count. Exits 1 when a write fails.
#include "platform/ini/inifile.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    platform::IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString section = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        if (!ini.writeInteger(section, QStringLiteral("Key%1").arg(i), i))
            return 1;
    }
    return 0;
}
