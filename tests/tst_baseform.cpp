#include <QtTest>

class TestBaseform : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestBaseform)
#include "tst_baseform.moc"
