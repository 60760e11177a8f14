#include <QtTest>

class TestClientskt : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestClientskt)
#include "tst_clientskt.moc"
