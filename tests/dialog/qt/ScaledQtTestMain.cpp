// Qt tests on a screen scaled as a user's may be: "--scale-factor=1.75"
// scales it as QT_SCALE_FACTOR does, which Qt reads only as it starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    constexpr std::string_view kScaleFlag = "--scale-factor=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kScaleFlag)) setenv("QT_SCALE_FACTOR", argv[i] + kScaleFlag.size(), 1);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
