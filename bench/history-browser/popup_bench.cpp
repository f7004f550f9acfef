// The global pop-up menu of text clips with the real Vostrel and Orbek and a window
// of the benchmark's own in front, in both insertion modes:
// - from the hotkey's press to the mapped menu;
// - from the choice of an item to the last character in the window, for a clip of 20
//   and one of 2,000 characters (the paste includes the prescribed 100 ms wait before
//   Ctrl+V; the figure beyond it is printed too).
// Keys go out through XTest on a connection of the benchmark's own, so the clock
// starts when the key is pressed. The window reports its text about 5 ms after a
// change; that is part of each choice figure.
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/keyboard/keyboardprograms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int rounds = 10;
constexpr int pasteWaitMs = 100;
constexpr int popupHotkey = 0x4000 | 0x8000 | 'V';

constexpr xcb_keysym_t controlKey = 0xffe3;
constexpr xcb_keysym_t altKey = 0xffe9;

class Keys {
public:
    explicit Keys(const QString& display) : c_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const auto cookie = xcb_get_keyboard_mapping(c_, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(c_, cookie, nullptr);
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            const int perKey = map->keysyms_per_keycode;
            for (int key = setup->min_keycode; key <= setup->max_keycode; ++key) {
                for (int level = 0; level < perKey; ++level) {
                    const xcb_keysym_t sym = syms[(key - setup->min_keycode) * perKey + level];
                    if (sym != 0 && !codes_.contains(sym))
                        codes_.insert(sym, xcb_keycode_t(key));
                }
            }
            std::free(map);
        }
        root_ = xcb_setup_roots_iterator(setup).data->root;
        // Map notices of every window on the screen, the menu's among them.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~Keys() { xcb_disconnect(c_); }

    // Presses the keys in order and lets them go in reverse.
    void press(const QList<xcb_keysym_t>& syms)
    {
        for (const xcb_keysym_t sym : syms)
            xcb_test_fake_input(c_, XCB_KEY_PRESS, codes_.value(sym), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        for (auto sym = syms.crbegin(); sym != syms.crend(); ++sym)
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, codes_.value(*sym), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    // Forgets the map notices so far.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_))
            std::free(event);
    }

    // Waits for a window that no window manager would handle (a menu) to be mapped.
    bool waitForMenu(const QElapsedTimer& clock, qint64 timeoutMs)
    {
        while (clock.elapsed() < timeoutMs) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                QThread::usleep(100);
                continue;
            }
            const bool menu = (event->response_type & 0x7F) == XCB_MAP_NOTIFY
                              && reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (menu)
                return true;
        }
        return false;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    QHash<xcb_keysym_t, xcb_keycode_t> codes_;
};

// Lines of 59 characters, none ending in a blank (typing leaves trailing blanks out).
QString clipText(int length)
{
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog, 0123456789 Abc");
    QString text;
    while (text.size() < length)
        text += line + QLatin1Char('\n');
    text.truncate(length);
    if (text.back().isSpace())
        text.back() = QLatin1Char('x');
    return text;
}

struct Figures {
    QList<double> menu;
    QList<double> insertion;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double worst(const QList<double>& values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// One mode: both clips copied, then rounds of the menu and a choice of each clip.
bool measure(bool keystrokes, const QList<int>& lengths, QList<Figures>& figures)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    if (!session.server().running())
        return false;
    session.writeFile("Vostrel.ini", QStringLiteral("[Options]\r\nFirstTimeStart=0\r\n[HistoryBrowserOptions]\r\n"
                                                    "GlobalHotkeyShowPopup=%1\r\nrbGlobPupupKeyboard=%2\r\n"
                                                    "rbGlobPupupClipboard=%3\r\n")
                                         .arg(popupHotkey)
                                         .arg(keystrokes ? 1 : 0)
                                         .arg(keystrokes ? 0 : 1)
                                         .toUtf8());
    if (!session.start() || !browser.startBrowser()
        || !x11test::waitUntil([&] { return browser.browserWindowMapped(); }))
        return false;
    QStringList texts;
    for (const int length : lengths) {
        texts.append(clipText(length));
        VostrelSession::waitPastDampingWindow();
        if (!session.copyText(texts.last()) || !session.waitForClips(QStringLiteral("textclips"), int(texts.size())))
            return false;
    }
    QThread::msleep(1000);
    x11test::TargetWindow target(session.server(), QStringLiteral("Bench Target"));
    if (!target.waitReady())
        return false;
    Keys keys(session.server().display());
    QString expected;
    for (int round = 0; round < rounds; ++round) {
        for (int clip = 0; clip < texts.size(); ++clip) {
            session.server().run(QStringLiteral("xdotool"),
                                 {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                  QString::number(target.windowId())});
            keys.drain();
            QElapsedTimer clock;
            clock.start();
            keys.press({controlKey, altKey, 'v'});
            if (!keys.waitForMenu(clock, 5000))
                return false;
            figures[clip].menu.append(clock.nsecsElapsed() / 1e6);
            // The newest clip is the first item.
            const int item = int(texts.size()) - clip;
            QThread::msleep(50);
            expected += texts.at(clip);
            clock.restart();
            keys.press({xcb_keysym_t('0' + item)});
            if (!target.waitForText(expected, 20000))
                return false;
            figures[clip].insertion.append(clock.nsecsElapsed() / 1e6);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QList<int> lengths{20, 2000};
    int status = 0;
    for (const bool keystrokes : {true, false}) {
        QList<Figures> figures(lengths.size());
        if (!measure(keystrokes, lengths, figures)) {
            std::printf("%s: the run failed\n", keystrokes ? "typed" : "pasted");
            status = 1;
            continue;
        }
        for (int clip = 0; clip < lengths.size(); ++clip) {
            const Figures& f = figures.at(clip);
            std::printf("%s, %4d characters: hotkey to mapped menu median %.1f ms, worst %.1f ms; "
                        "choice to last character median %.1f ms, worst %.1f ms",
                        keystrokes ? "typed " : "pasted", lengths.at(clip), median(f.menu), worst(f.menu),
                        median(f.insertion), worst(f.insertion));
            if (!keystrokes)
                std::printf(" (%.1f ms beyond the %d ms wait)", median(f.insertion) - pasteWaitMs, pasteWaitMs);
            std::printf("\n");
        }
    }
    return status;
}
