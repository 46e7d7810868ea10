#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt's sockets and processes want an application object, even with blocking calls only.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
