/*
 * Checks that TQDNonVisualArea, once Loaded() runs, hides itself and takes its thickness off the
 * form it sits on. It uses the bottom edge by default and the right edge after SetRight(true). A
 * strip that was already hidden leaves the form at its designed size. A strip made inside a child
 * panel still places itself on the form.
 */
#include "widgets/qdhidecomps.h"

#include <gtest/gtest.h>

namespace {

struct Load {
    const char* name;
    QSize designedForm;
    int stripThickness;
    bool right;
    bool alreadyHidden;
    QSize formAtRunTime;
};

// Names each parameter set by its name field in test output.
void PrintTo(const Load& load, std::ostream* out)
{
    *out << load.name;
}

class LoadingTheForm : public ::testing::TestWithParam<Load> {};

TEST_P(LoadingTheForm, TakesTheStripOffTheForm)
{
    const Load& load = GetParam();
    QWidget form;
    form.resize(load.designedForm);
    auto* strip = new TQDNonVisualArea(&form);
    strip->SetRight(load.right);
    if (load.right)
        strip->resize(load.stripThickness, strip->height());
    else
        strip->resize(strip->width(), load.stripThickness);
    if (load.alreadyHidden)
        strip->hide();

    strip->Loaded();

    // HistoryBrowser loses its strip from the height: 896 - 340 = 556. AtTheRightEdge loses it
    // from the width: 800 - 300 = 500. AlreadyHidden keeps its 300x759.
    EXPECT_EQ(form.size(), load.formAtRunTime);
    EXPECT_TRUE(strip->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    NonVisualArea, LoadingTheForm,
    ::testing::Values(Load{"HistoryBrowser", {800, 896}, 340, false, false, {800, 556}},
                      Load{"ClipboardManager", {300, 759}, 500, false, false, {300, 259}},
                      Load{"AlreadyHidden", {300, 759}, 500, false, true, {300, 759}},
                      Load{"AtTheRightEdge", {800, 400}, 300, true, false, {500, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NonVisualArea, SitsOnTheFormAlongItsBottomEdge)
{
    QWidget form;
    form.resize(300, 759);
    auto* panel = new QWidget(&form);
    auto* strip = new TQDNonVisualArea(panel);
    // The strip was given the panel as parent but ends up on the form.
    EXPECT_EQ(strip->parentWidget(), &form);
    // The strip is 100 thick by default, so its top is at 759 - 100 = 659.
    EXPECT_EQ(strip->geometry(), QRect(0, 659, 300, 100));
    strip->SetRight(true);
    EXPECT_EQ(strip->geometry(), QRect(200, 0, 100, 759));
}

}  // namespace
