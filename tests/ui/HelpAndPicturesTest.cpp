/*
 * Checks how help topics are found and shown, how a picture with a transparent colour is drawn,
 * and what picture and layout ids give. The help tests build small help folders in a temporary
 * directory and pass HelpViewer callbacks that note the page opened or reported, so no real
 * browser is needed. One of them leaves the opener empty and puts its own xdg-open first on PATH
 * instead.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "platform/host/LayoutValues.h"
#include "platform/host/qt/QtPictureLibrary.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/HelpTopics.h"
#include "ui/qt/HelpViewer.h"
#include "ui/qt/TransparentPicture.h"

namespace quarnet {
namespace {

TEST(HelpTopics, TheTableNamesTheFolderAndMissingTopicsFallBackToTheOverview) {
    testing::TempDir dir;
    testing::TestHost host(dir / "registry");
    // Page 7200001 exists only in the installed folder, while both folders have the overview
    // 7200000, so the path that comes back shows which folder and which page were chosen.
    testing::MakeFile(dir / "installed" / "Quarnet" / "7200000.html", "overview");
    testing::MakeFile(dir / "installed" / "Quarnet" / "7200001.html", "projection file");
    testing::MakeFile(dir / "beside" / "Quarnet" / "7200000.html", "overview");
    host.store.CreateKeyPath(kHelpFileTableKey);
    // Stored in capitals while the calls below ask for Quarnet.hlp, so the lookup must also bridge
    // the difference in case.
    host.store.SetValue(kHelpFileTableKey, "QUARNET.HLP", (dir / "installed").string());

    EXPECT_EQ(LocateHelpTopic(host.registry, "Quarnet.hlp", 7200001, dir / "beside"), dir / "installed" / "Quarnet" / "7200001.html");
    EXPECT_EQ(LocateHelpTopic(host.registry, "Quarnet.hlp", 7200099, dir / "beside"), dir / "installed" / "Quarnet" / "7200000.html");
    // Neither a table entry nor an existing folder is there to search, so no path comes back.
    EXPECT_EQ(LocateHelpTopic(host.registry, "Other.hlp", 7200001, dir / "nowhere"), std::nullopt);

    std::filesystem::path opened;
    HelpViewer viewer(host.registry, dir / "beside", [&](const std::filesystem::path& page) {
        opened = page;
        return true;
    });
    EXPECT_TRUE(viewer.ShowHelpTopic("Quarnet.hlp", 7200001));
    EXPECT_EQ(opened, dir / "installed" / "Quarnet" / "7200001.html");
    // The folder beside the tool has no page 7200001, so the next call needs both fallbacks at
    // once: the other folder and then its overview.
    host.store.DeleteValue(kHelpFileTableKey, "QUARNET.HLP");
    EXPECT_TRUE(viewer.ShowHelpTopic("Quarnet.hlp", 7200001));
    EXPECT_EQ(opened, dir / "beside" / "Quarnet" / "7200000.html") << "the help beside the tool, at its overview";
}

// A page no browser could show is named to the user; help that is not
// installed opens nothing and names nothing.
TEST(HelpTopics, APageNoBrowserCouldShowIsReportedWithItsPath) {
    testing::TempDir dir;
    testing::TestHost host(dir / "registry");
    const auto page = testing::MakeFile(dir / "beside" / "Quarnet" / "7200001.html", "projection file");
    std::vector<std::filesystem::path> reported;
    HelpViewer viewer(
        host.registry, dir / "beside", [](const std::filesystem::path&) { return false; },
        [&](const std::filesystem::path& page) { reported.push_back(page); });
    EXPECT_FALSE(viewer.ShowHelpTopic("Quarnet.hlp", 7200001));
    EXPECT_EQ(reported, std::vector<std::filesystem::path>{page});
    // Had the opener been called here, its false would have added a second report; the count
    // staying at 1 shows that it was not.
    EXPECT_FALSE(viewer.ShowHelpTopic("Other.hlp", 7200001));
    EXPECT_EQ(reported.size(), 1u);
}

// The desktop's xdg-open found no browser for the page (it says so by its
// exit status, after it was started): the page is reported when it ends.
TEST(HelpTopics, APageXdgOpenCouldNotShowIsReportedWhenItEnds) {
    testing::TempDir dir;
    testing::TestHost host(dir / "registry");
    const auto page = testing::MakeFile(dir / "beside" / "Quarnet" / "7200001.html", "projection file");
    // The script starts properly and only then fails with status 3. It has to be executable and
    // its folder first on PATH, or another xdg-open would be found before it.
    const auto xdgOpen = testing::MakeFile(dir / "bin" / "xdg-open", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(xdgOpen, std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((dir / "bin").string() + ":" + path).c_str(), 1);
    std::vector<std::filesystem::path> reported;
    HelpViewer viewer(host.registry, dir / "beside", {}, [&](const std::filesystem::path& page) { reported.push_back(page); });
    EXPECT_TRUE(viewer.ShowHelpTopic("Quarnet.hlp", 7200001)) << "started";
    // The result above says only that the program was started. Its failure comes later, so the
    // test keeps the event loop running until the report arrives, for 20 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, 20000));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(reported, std::vector<std::filesystem::path>{page});
}

TEST(TransparentPicture, TheTransparentColourLeavesTheTargetShowing) {
    QLabel box;
    QPixmap background(4, 4);
    background.fill(Qt::blue);
    box.setPixmap(background);
    QImage arrow(2, 2, QImage::Format_RGB32);
    arrow.fill(kArrowTransparentColour);
    // Only this pixel differs from the transparent colour. Drawn at (1, 1), it lands on (1, 1) of
    // the target, while the picture's transparent pixel (1, 1) lands on (2, 2), which must stay
    // blue. The target's (0, 0) lies outside the picture.
    arrow.setPixel(0, 0, qRgb(255, 0, 0));
    // The copy shares its pixels with arrow until one of them is written to, so it keeps the old
    // content if the drawing changes arrow.
    const QImage before = arrow;

    DrawTransparentPicture(&box, arrow, 1, 1, kArrowTransparentColour);
    const QImage result = box.pixmap().toImage();
    EXPECT_EQ(QColor(result.pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(result.pixel(2, 2)), QColor(Qt::blue)) << "transparent pixels leave the target showing";
    EXPECT_EQ(QColor(result.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(arrow, before) << "the bitmap itself is unchanged";

    // No pixel here has the transparent colour, so the green must also cover (1, 1), which the
    // first drawing left red.
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(Qt::green);
    DrawTransparentPicture(&box, opaque, 0, 0, kArrowTransparentColour);
    EXPECT_EQ(QColor(box.pixmap().toImage().pixel(1, 1)), QColor(Qt::green)) << "drawn whole";

    QPushButton notAPictureBox;
    DrawTransparentPicture(&notAPictureBox, opaque, 0, 0, kArrowTransparentColour);  // does nothing
}

TEST(HostLibraries, PicturesAndLayoutValuesById) {
    zandrel::QtPictureLibrary pictures;
    for (int id : {zandrel::kToolPicture, zandrel::kWindowIcon, zandrel::kBrowseButtonPicture, zandrel::kBatchArrowPicture,
                   zandrel::kSingleArrowPicture}) {
        const auto picture = pictures.PictureById(id);
        // An assertion that ends the test, because the next line dereferences the picture.
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(picture->Handle(), id);
    }
    // An unknown id gives a null pointer for a picture and an empty optional for a layout value,
    // so callers have to check before use.
    EXPECT_EQ(pictures.PictureById(1), nullptr);
    // The arrows are drawn on the grey the dialog leaves transparent.
    EXPECT_EQ(QColor(zandrel::QtPictureLibrary::Draw(zandrel::kBatchArrowPicture).pixel(0, 4)), kArrowTransparentColour);
    EXPECT_EQ(zandrel::LayoutValues::ValueById(91), 6450.0);
    EXPECT_EQ(zandrel::LayoutValues::ValueById(137), 3615.0);
    EXPECT_FALSE(zandrel::LayoutValues::ValueById(5).has_value());
}

}  // namespace
}  // namespace quarnet
