#include <QtTest>

class TestN2cform : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestN2cform)
#include "tst_n2cform.moc"
