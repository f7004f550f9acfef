// The graphics helper's search through 2,000 desktop entries (files in the page
// cache): entries of the size real ones have (a name and a comment in 40 languages),
// spread over the user's and a shared applications folder and subfolders, one in
// twenty of them a known graphics program. Aim: within 200 ms.
#include "graphics-helper/programshortcuts.h"
#include "tests/support/applicationstree.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int EntryCount = 2000;

QByteArray Translations(const QString& key, const QString& text)
{
    QByteArray lines;
    for (int language = 0; language < 40; ++language)
        lines += key.toUtf8() + "[l" + QByteArray::number(language) + "]=" + text.toUtf8() + " (" +
                 QByteArray::number(language) + ")\n";
    return lines;
}

void FillTree(const ApplicationsTree& tree)
{
    tree.addProgram("editor");
    const QString absoluteProgram = tree.addProgram("gimp-2.10");
    const QStringList known = KnownProgramNames();
    for (int index = 0; index < EntryCount; ++index) {
        const bool graphics = index % 20 == 0;
        const QString name = graphics ? known.at(index / 20 % known.size()) + QString::number(index)
                                      : QStringLiteral("tool%1").arg(index);
        const QString exec = graphics && index % 40 == 0 ? absoluteProgram + " %U" : QStringLiteral("editor --n%1 %F").arg(index);
        const QByteArray text = ApplicationsTree::entryText(name, exec,
                                                            "Icon=" + name.toUtf8() + "\nCategories=Utility;\n"
                                                                + Translations("Name", name)
                                                                + Translations("Comment", "Does something useful"));
        const QString folder = index % 4 == 0 ? tree.userFolder() : tree.sharedFolder();
        const QString subfolder = index % 10 == 0 ? QStringLiteral("vendor/") : QString();
        ApplicationsTree::addFile(folder, subfolder + "entry" + QString::number(index) + ".desktop", text);
    }
}

void ProgramScan(benchmark::State& state)
{
    ApplicationsTree tree;
    FillTree(tree);
    qsizetype found = 0;
    for (auto _ : state)
        found = FindProgramShortcuts(KnownProgramNames(), tree.applicationFolders(), tree.programFolder()).size();
    state.counters["entries"] = EntryCount;
    state.counters["found"] = double(found);
}

}  // namespace

BENCHMARK(ProgramScan)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
