// One radio's part of a read, write or restore: its own port, trace, transfers and result, run in the
// caller's event loop beside the other radios' parts. Says exactly what the single-radio command says.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "files/auto_backup.h"
#include "image/image.h"
#include "files/backup_archives.h"
#include "link/transfer_session.h"
#include "serial/serial_adapter.h"

namespace zr::cli {

struct JobOrder {
    TransferKind kind = TransferKind::Read;
    QString port;
    int retries = 2;
    QString trace;        // this port's trace file, empty for none
    bool readFirst = false; // write/restore: read (with its backup) just before writing
    Image image;          // write/restore
    QString inName;       // write/restore: the file IN, for the success line
    QString out;          // read: the file to save; empty to name it by the radio's serial in dir
    QString dir;
    bool noBackup = false;
    bool writeAlignment = false; // write: the image's alignment into a radio it was not read from
    bool otherRadio = false;     // restore: a backup whose serial number is not the radio's (--force)
};

struct JobEnd {
    bool ok = false;    // the radio and the files hold exactly what was asked
    QString line;       // the result as the single-radio command says it (stdout when ok, else stderr)
    QString summary;    // the table's result: OK / failed and why / half-written
    QString serial;     // the radio's serial number, empty when it never answered
    int restarts = 0;   // automatic restarts of a stalled transfer on the way
    double seconds = 0;
};

class PortJob : public QObject {
    Q_OBJECT
public:
    // nameInDir: read into a folder, the file name for a radio of this serial (decided by the caller,
    // who knows the names the other radios took). stopped: whether a signal has asked every port to stop.
    PortJob(JobOrder order, SessionStop* stop, std::function<bool()> stopped,
            std::function<QString(const QString& serial)> nameInDir = {}, QObject* parent = nullptr);
    ~PortJob() override;
    void start();
    const JobOrder& order() const { return order_; }
    const JobEnd& end() const { return end_; }
    bool isDone() const { return done_; }
    double progress() const { return progress_; }
    QString phase() const { return phase_; }

signals:
    void progressed(double value);
    // A note for the user while the job runs (a restart, where the read-first backup is kept, a warning).
    void note(const QString& text, bool restart);
    void done();

private:
    using Then = std::function<void(const SessionResult&, const QString& traceCut)>;
    void runStage(SessionOptions options, SerialTrace::Start traceStart, const QString& phase, Then then);
    void afterRead(const SessionResult& r, const QString& traceCut);
    void afterReadFirst(const SessionResult& r, const QString& traceCut);
    void startWrite();
    void afterWrite(const SessionResult& r, const QString& traceCut);
    void finish(bool ok, const QString& line, const QString& summary);
    QString verb() const;

    JobOrder order_;
    SessionStop* stop_;
    std::function<bool()> stopped_;
    std::function<QString(const QString&)> nameInDir_;
    AutoBackupWriter backup_;
    std::vector<RunBackup> runBackups_; // the backups this job made (--read-first), oldest first
    // The stage now running; kept until the next starts, so nothing is destroyed inside its own signal.
    std::unique_ptr<TransferSession> session_;
    std::unique_ptr<SerialAdapter> adapter_;
    std::unique_ptr<SerialTrace> trace_;
    QElapsedTimer clock_;
    JobEnd end_;
    double progress_ = 0;
    QString phase_;
    bool done_ = false;
};

} // namespace zr::cli
