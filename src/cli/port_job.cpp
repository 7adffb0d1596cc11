#include "cli/port_job.h"

#include "image/hex.h"

#include <QDir>
#include <QTimer>

#include "files/backup_archives.h"
#include "files/backup_listing.h"
#include "files/image_file_io.h"
#include "image/image_origin.h"
#include "image/radio_model.h"
#include "image/sections.h"
#include "link/transfer_ending.h"
#include "platform/native_names.h"

namespace zr::cli {

namespace {

QString FirstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0); }

// After a write or restore that did not finish: what the radio holds now and how to bring it back, with
// the backup this job made of this very radio (--read-first), if any.
QString StoppedNote(const SessionResult& r, TransferKind kind, const std::vector<RunBackup>& runBackups) {
    const std::string backup = r.blocksWritten > 0 ? BackupOfThisRadio(runBackups, r.radioHead.toStdString()) : std::string();
    QString text = WhatTheRadioHolds({kind, r.blocksWritten, backup}, Language::English);
    if (!text.isEmpty()) text[0] = text[0].toLower(); // it follows the reason on the same line
    return text;
}

const QString kOtherRadioReason = QStringLiteral("the backup is of radio ");

// What a write did with the alignment, after its success line ("" for a restore, which is exact).
// Bytes of a reply or image as the wire gave it; empty when it is not whole digit pairs.
std::vector<uint8_t> BytesOf(const QString& digits) {
    return HexToBytes(StripLineBreaks(digits.toStdString())).value_or(std::vector<uint8_t>{});
}

QString AlignmentNote(const SessionResult& r) {
    if (r.radioHead.isEmpty()) return {};
    switch (r.alignment) {
    case AlignmentWrite::AsIs: return QStringLiteral(" (read from this radio: written as it is)");
    case AlignmentWrite::ImagesByChoice:
        return QStringLiteral(" (--write-alignment: the image's alignment was written: %1)")
            .arg(QString::fromStdString(TrimsText(TrimsOf(BytesOf(r.image)), false)));
    case AlignmentWrite::KeepRadios:
        return QStringLiteral(" (the radio kept its own alignment: %1)")
            .arg(QString::fromStdString(TrimsText(TrimsOf(BytesOf(r.radioHead)), false)));
    }
    return {};
}

QString Serial(const QString& identityOrImage) {
    return QString::fromStdString(SerialTextOf(identityOrImage.toStdString()));
}

} // namespace

PortJob::PortJob(JobOrder order, SessionStop* stop, std::function<bool()> stopped,
                 std::function<QString(const QString&)> nameInDir, QObject* parent)
    : QObject(parent), order_(std::move(order)), stop_(stop), stopped_(std::move(stopped)),
      nameInDir_(std::move(nameInDir)) {}

PortJob::~PortJob() = default;

QString PortJob::verb() const {
    return order_.kind == TransferKind::Read ? QStringLiteral("read")
           : order_.kind == TransferKind::Write ? QStringLiteral("write")
                                               : QStringLiteral("restore");
}

void PortJob::start() {
    clock_.start();
    if (order_.kind == TransferKind::Read || order_.readFirst) {
        SessionOptions read;
        read.kind = TransferKind::Read;
        read.backup = order_.kind == TransferKind::Read && order_.noBackup ? nullptr : &backup_;
        runStage(read, SerialTrace::Start::Afresh, QStringLiteral("read"),
                 [this](const SessionResult& r, const QString& cut) {
                     order_.kind == TransferKind::Read ? afterRead(r, cut) : afterReadFirst(r, cut);
                 });
        return;
    }
    startWrite();
}

void PortJob::runStage(SessionOptions options, SerialTrace::Start traceStart, const QString& phase, Then then) {
    session_.reset(); // the earlier stage has ended: its port is closed and its trace written
    trace_.reset();
    adapter_ = std::make_unique<SerialAdapter>();
    adapter_->setPortName(order_.port);
    phase_ = phase;
    progress_ = 0;
    if (!order_.trace.isEmpty()) {
        trace_ = std::make_unique<SerialTrace>();
        if (auto opened = trace_->open(order_.trace, traceStart); !opened) {
            SessionResult r;
            r.error = QStringLiteral("%1: cannot write the trace: %2").arg(ShownName(order_.trace), ErrorText(opened));
            QTimer::singleShot(0, this, [then, r] { then(r, QString()); });
            return;
        }
        adapter_->setTrace(trace_.get());
    }
    options.transfer.autoRetries = order_.retries;
    options.onProgress = [this](double v) {
        progress_ = v;
        emit progressed(v);
    };
    options.onRestart = [this](const QString& reason, int) {
        ++end_.restarts;
        emit note(reason + QStringLiteral("; restarting"), true);
    };
    options.stop = stop_;
    session_ = std::make_unique<TransferSession>(*adapter_, options);
    connect(session_.get(), &TransferSession::finished, this, [this, then](const SessionResult& result) {
        SessionResult r = result;
        QString cut;
        if (trace_ && !trace_->complete())
            cut = QStringLiteral("the trace %1 is incomplete: %2").arg(ShownName(order_.trace), trace_->error());
        // The refusal's lines say why and what to do; each gets zrtool's prefix like any other line.
        if (r.portError)
            r.error = QStringLiteral("cannot open the port: ") + r.error.replace(QStringLiteral("\n"), QStringLiteral("\nzrtool: "));
        // Out of the session's own signal before anything of it is replaced.
        QTimer::singleShot(0, this, [then, r, cut] { then(r, cut); });
    });
    session_->start();
}

void PortJob::afterRead(const SessionResult& r, const QString& traceCut) {
    if (!r.ok) {
        finish(false,
               QStringLiteral("read failed: ") + r.error + QStringLiteral("; the radio is unchanged") +
                   (traceCut.isEmpty() ? QString() : "; " + traceCut),
               QStringLiteral("failed: ") + FirstLine(r.error));
        return;
    }
    end_.serial = Serial(r.image);
    if (r.backup && !*r.backup) emit note(QStringLiteral("warning: no automatic backup: ") + ErrorText(*r.backup), false);
    // The read is exact; what the radio holds is not sound. OUT keeps it as read, and write refuses it.
    const Image image = *Image::FromText(r.image.toStdString()); // a read that succeeded is whole
    if (const ImageOrigin origin = OriginOfRead(image); origin.damage.damaged())
        emit note(QStringLiteral("warning: the radio's memory fails its checks: ") +
                      QString::fromStdString(FailingChecks(*origin.damage.arrived)) +
                      QStringLiteral("; the file keeps it as read (write refuses it without --force)"),
                  false);
    // Joined as text: Qt's path classes would re-encode a folder name that is not UTF-8.
    const QString out = order_.out.isEmpty() ? (order_.dir.endsWith(QLatin1Char('/')) || order_.dir.endsWith(QDir::separator())
                                                    ? order_.dir
                                                    : order_.dir + QLatin1Char('/')) + nameInDir_(end_.serial)
                                             : order_.out;
    const auto saved = SaveImageFile(out, image);
    if (!saved) {
        const QString why = ErrorText(saved);
        const QString kept = r.backup && *r.backup ? QStringLiteral(" (the image is kept in ") + ShownName(**r.backup) + ")"
                                                      : QString();
        finish(false, QStringLiteral("read OK but %1 was not written: %2%3").arg(ShownName(out), why, kept),
               QStringLiteral("failed: %1 not written: %2").arg(ShownName(out), why));
        return;
    }
    if (!traceCut.isEmpty()) {
        finish(false, QStringLiteral("read OK and %1 written, but %2").arg(ShownName(out), traceCut),
               QStringLiteral("failed: ") + traceCut);
        return;
    }
    finish(true,
           QStringLiteral("read OK: ") + ShownName(out) +
               (r.backup && *r.backup ? QStringLiteral(" (backup ") + ShownName(**r.backup) + ")" : QString()),
           QStringLiteral("OK: ") + ShownName(out.section(QLatin1Char('/'), -1).section(QDir::separator(), -1)));
}

void PortJob::afterReadFirst(const SessionResult& r, const QString& traceCut) {
    end_.serial = Serial(r.image);
    const QString unchanged = QStringLiteral("; the radio is unchanged");
    if (!traceCut.isEmpty()) {
        finish(false, QStringLiteral("%1 not started: %2%3").arg(verb(), traceCut, unchanged),
               QStringLiteral("failed, radio unchanged: ") + traceCut);
        return;
    }
    if (!r.ok) {
        finish(false, QStringLiteral("%1 not started: the read before it failed: %2%3").arg(verb(), r.error, unchanged),
               QStringLiteral("failed, radio unchanged: the read before writing: ") + FirstLine(r.error));
        return;
    }
    if (!r.backup || !*r.backup) {
        const QString e = r.backup ? ErrorText(*r.backup) : QString();
        finish(false, QStringLiteral("%1 not started: the radio's image could not be kept: %2%3").arg(verb(), e, unchanged),
               QStringLiteral("failed, radio unchanged: its image could not be kept: ") + e);
        return;
    }
    runBackups_.push_back({(**r.backup).toStdString(), r.image.toStdString()});
    emit note(QStringLiteral("read first: the radio's image is kept in ") + ShownName(**r.backup), false);
    if (stopped_ && stopped_()) { // a signal came between the read and the write
        finish(false, QStringLiteral("%1 not started: stopped%2").arg(verb(), unchanged),
               QStringLiteral("failed, radio unchanged: stopped"));
        return;
    }
    startWrite();
}

void PortJob::startWrite() {
    SessionOptions options;
    options.kind = order_.kind;
    options.image = QString::fromStdString(order_.image.hex());
    // A file made by `new` (or bearing the built-in identity and alignment) is a template: never this
    // radio's own, whatever serial number it bears.
    options.transfer.write.origin = OriginOfFile(order_.image);
    options.transfer.write.writeAlignment = order_.writeAlignment;
    options.transfer.write.otherRadio = order_.otherRadio;
    // A write after --read-first appends to the read's trace instead of replacing it.
    runStage(options, order_.readFirst ? SerialTrace::Start::Append : SerialTrace::Start::Afresh, verb(),
             [this](const SessionResult& r, const QString& cut) { afterWrite(r, cut); });
}

void PortJob::afterWrite(const SessionResult& r, const QString& traceCut) {
    if (!r.radioIdentity.isEmpty()) end_.serial = Serial(r.radioIdentity);
    if (!r.ok) {
        const QString summary =
            r.blocksWritten >= 32 ? QStringLiteral("end not confirmed (all 32 blocks sent): %1").arg(FirstLine(r.error))
            : r.blocksWritten > 0
                ? QStringLiteral("half-written (%1 of 32 blocks): %2").arg(r.blocksWritten).arg(FirstLine(r.error))
                : QStringLiteral("failed, radio unchanged: ") + FirstLine(r.error);
        QString error = r.error;
        if (order_.kind == TransferKind::Restore && r.blocksWritten == 0 && error.startsWith(kOtherRadioReason))
            error += QStringLiteral(" (--force restores it anyway)");
        finish(false,
               QStringLiteral("%1 failed: %2; %3").arg(verb(), error, StoppedNote(r, order_.kind, runBackups_)) +
                   (traceCut.isEmpty() ? QString() : "; " + traceCut),
               summary);
        return;
    }
    if (!traceCut.isEmpty()) {
        finish(false, QStringLiteral("%1 OK, but %2").arg(verb(), traceCut), QStringLiteral("OK, but ") + traceCut);
        return;
    }
    const bool write = order_.kind == TransferKind::Write; // a restore is exact: nothing to say
    finish(true, QStringLiteral("%1 OK: %2").arg(verb(), ShownName(order_.inName)) + (write ? AlignmentNote(r) : QString()),
           QStringLiteral("OK"));
}

void PortJob::finish(bool ok, const QString& line, const QString& summary) {
    end_.ok = ok;
    end_.line = line;
    // A success that took restarts says so in the table, on a terminal and in a pipe alike: a cable or
    // radio that stalls is worth a look before the next run.
    end_.summary = ok && end_.restarts > 0 ? summary + QStringLiteral(" (restarted %1x)").arg(end_.restarts) : summary;
    end_.seconds = clock_.elapsed() / 1000.0;
    done_ = true;
    session_.reset();
    emit done();
}

} // namespace zr::cli
