#include <QCoreApplication>
#include <gtest/gtest.h>

// Tests of code without pictures or windows: an event loop and the application's paths, nothing more.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
