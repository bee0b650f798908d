#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// The database tests run without a window system.
int main(int argc, char** argv)
{
    // Regional forms are fixed, so dates, times and money read the same everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
