// The selection frame over a 4000 x 4000 picture shown reduced in a 1000 x 800
// preview: one repaint while the frame is dragged (the target is one frame of the
// screen, 16 ms), and the first paint of a new picture, which reduces it.
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fills each pixel from its coordinates, so each call builds a fresh, equal 4000 x 4000 RGB32
// picture.
QImage LargePicture()
{
    QImage picture(4000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256);
    }
    return picture;
}

// Holds the window, picture control and selection frame both benchmarks share; the frame gets the
// picture control before Initialize and is raised so it paints above it.
struct Preview {
    Preview()
    {
        window.resize(1000, 800);
        image = new PictureControl(&window);
        image->setCenter(true);
        image->setGeometry(window.rect());
        image->setPicture(LargePicture());
        selection = new TQDBSelection(&window);
        selection->SetTheImage(image);
        window.show();
        selection->Initialize();
        selection->SetActive(true);
        selection->raise();
        // Lets pending show and paint events run before anything is timed.
        QApplication::processEvents();
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        // Press and release name the left button as the one that changed; a move names none and
        // carries the held buttons only.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, selection->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(selection, &event);
    }

    QWidget window;
    PictureControl* image = nullptr;
    TQDBSelection* selection = nullptr;
};

// Created in main after QApplication and reset before it ends, because widgets need a live
// application.
std::unique_ptr<Preview> preview;

void RepaintWhileDragging(benchmark::State& state)
{
    // The drag starts once, outside the timed loop, so each iteration times one move and one
    // synchronous repaint.
    preview->Send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The modulo keeps the dragged corner within 300..699 by 300..599, inside the 1000 x 800
        // window; step 450 gives (350, 450).
        preview->Send(QEvent::MouseMove, {300 + step % 400, 300 + step % 300}, Qt::LeftButton);
        preview->selection->repaint();
    }
    // Releasing ends the drag, so the next benchmark starts with no button held.
    preview->Send(QEvent::MouseButtonRelease, {300, 300}, Qt::NoButton);
}

void FirstPaintOfANewPicture(benchmark::State& state)
{
    const QImage pictures[] = {LargePicture(), LargePicture().mirrored()};
    int shown = 0;
    for (auto _ : state) {
        // ++shown % 2 gives 1, 0, 1, ..., so each iteration shows the other picture, starting with
        // the mirrored one.
        preview->image->setPicture(pictures[++shown % 2]);
        preview->selection->Initialize();
        preview->window.repaint();
    }
}

BENCHMARK(RepaintWhileDragging)->Unit(benchmark::kMillisecond)->UseRealTime();
// Fixed at ten iterations, since each one reduces a full 4000 x 4000 picture.
BENCHMARK(FirstPaintOfANewPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    // Without a chosen platform the offscreen one lets the benchmark run with no display; a
    // platform set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    preview = std::make_unique<Preview>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    preview.reset();
    return 0;
}
