#include "forms/preview_answer.h"
#include "report_window_fixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ph::test::MessageBoxRecorder;

// The database going bad under an open report window: a run meets it either
// before it reads anything or while the pages are laid out.
class ReportFaultTest : public ph::test::ReportWindowFixture {
protected:
    struct Fault {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> repair;
        const char* said;
    };

    QByteArray fileBytes() const {
        QFile file(db.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QByteArray& bytes) const {
        QFile file(db.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Another connection holding an exclusive transaction.
    Fault locked() {
        return {"bloqueado",
                [this] {
                    locker_ = std::make_unique<QSqlQuery>(db.raw());
                    ASSERT_TRUE(locker_->exec(QStringLiteral("BEGIN EXCLUSIVE")));
                    brokenBytes_ = fileBytes();
                },
                [this] {
                    ASSERT_TRUE(locker_->exec(QStringLiteral("COMMIT")));
                    locker_.reset();
                },
                "o banco de dados está ocupado"};
    }

    // Every page after the header overwritten, and the change counter moved
    // so that no connection trusts its cached pages.
    Fault corrupted() {
        return {"páginas corrompidas",
                [this] {
                    saved_ = fileBytes();
                    QByteArray bad = saved_;
                    for (qsizetype i = 100; i < bad.size(); ++i) bad[i] = char(0xA5);
                    bad[27] = char(bad[27] + 1);
                    writeFile(bad);
                    brokenBytes_ = bad;
                },
                [this] { writeFile(saved_); }, "malformed"};
    }

    // Runs Visualiza or Imprime and checks the fault's end: one error box
    // with the database's words, no preview left, the file as the fault left
    // it (scratch rows live in the session's memory); the next run shows
    // the guard was reset.
    void expectFailedRun(const Fault& fault, QAbstractButton* button) {
        MessageBoxRecorder boxes;
        ph::test::PdfPrinter printer(dir.filePath(QStringLiteral("r10.pdf")));
        ph::test::PreviewAnswer answer([](TCF_Preview7& preview) { preview.close(); });
        click(button);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(boxes.requests().size(), 1) << fault.name;
        EXPECT_EQ(boxes.requests()[0].icon, QMessageBox::Critical) << fault.name;
        EXPECT_TRUE(boxes.requests()[0].text.contains(QString::fromUtf8(fault.said)))
            << fault.name << ": " << boxes.requests()[0].text.toStdString();
        EXPECT_EQ(printer.shown(), 0) << fault.name;
        EXPECT_FALSE(answer.answered()) << fault.name;
        EXPECT_TRUE(window->findChildren<TCF_Preview7*>().isEmpty()) << fault.name;
        EXPECT_TRUE(fileBytes() == brokenBytes_) << fault.name;
    }

    // Once the database is back, the window runs again.
    void expectWorkingAgain(const Fault& fault) {
        fault.repair();
        MessageBoxRecorder boxes;
        EXPECT_TRUE(printToPdf()) << fault.name;
        EXPECT_TRUE(boxes.requests().isEmpty()) << fault.name;
        QFile::remove(dir.filePath(QStringLiteral("r10.pdf")));
    }

private:
    std::unique_ptr<QSqlQuery> locker_;
    QByteArray saved_;
    QByteArray brokenBytes_;
};

TEST_F(ReportFaultTest, ADatabaseGoneBadBeforeTheRunStopsItWithTheDatabasesMessage) {
    for (const Fault& fault : {locked(), corrupted()}) {
        for (QAbstractButton* button :
             {static_cast<QAbstractButton*>(window->B_Visualiza), static_cast<QAbstractButton*>(window->B_Imprime)}) {
            fault.breakIt();
            expectFailedRun(fault, button);
            expectWorkingAgain(fault);
        }
    }
}

// A run reads one snapshot of the database, from its first statement to its
// last page: another connection that locks the (WAL) database for itself
// once the run has begun neither stops the run nor is refused. (A database
// error met while laying out still ends the run: see the bands test.)
TEST_F(ReportFaultTest, ADatabaseLockedWhileThePagesAreLaidOutLeavesTheRunItsSnapshot) {
    {
        QSqlQuery wal(db.raw());
        ASSERT_TRUE(wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
    }
    auto& band = window->Layout.openingHeader.BeforePrint;
    const auto original = band;
    const Fault fault = locked();
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(window->B_Visualiza), static_cast<QAbstractButton*>(window->B_Imprime)}) {
        bool broken = false;
        band = [&] {
            if (!std::exchange(broken, true)) fault.breakIt();
            original();
        };
        MessageBoxRecorder boxes;
        ph::test::PdfPrinter printer(dir.filePath(QStringLiteral("r10.pdf")));
        ph::test::PreviewAnswer answer([](TCF_Preview7& preview) { preview.close(); });
        click(button);
        EXPECT_TRUE(broken);
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.requests().value(0).text.toStdString();
        EXPECT_EQ(printer.shown() + int(answer.answered()), 1);
        band = original;
        fault.repair();
    }
}

// An open SQLite file stays readable on this system after it is deleted: the
// run reads what the session opened, and must not leave a new, empty database
// where the file was (a later session would find no data and no error).
TEST_F(ReportFaultTest, ADatabaseFileDeletedUnderAnOpenWindowIsNotRecreated) {
    const QString path = db.path();
    ASSERT_TRUE(QFile::remove(path));
    for (int run = 0; run < 2; ++run) {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(printToPdf()) << run;
        EXPECT_TRUE(boxes.requests().isEmpty()) << run;
        EXPECT_FALSE(QFile::exists(path)) << run;
        QFile::remove(dir.filePath(QStringLiteral("r10.pdf")));
    }
}

}  // namespace
