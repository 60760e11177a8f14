#include <QtTest>

class TestLogger : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestLogger)
#include "tst_logger.moc"
