// zrtool's command lines run one after another in one process, each with its own stdout, stderr and exit
// status in files, so that thousands of runs take seconds. Each line of the job file is a job name and
// the arguments, separated by tabs; the outputs go to OUTDIR/NAME.out, NAME.err and NAME.rc.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "cli/run.h"
#include "cli/stop_signals.h"

namespace {

// Points fd at a new file and back again, flushing the C stream on both sides.
class Redirect {
public:
    Redirect(FILE* stream, const QByteArray& path) : stream_(stream), fd_(fileno(stream)) {
        std::fflush(stream_);
        saved_ = dup(fd_);
        const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, fd_);
        close(file);
        clearerr(stream_);
    }
    ~Redirect() {
        std::fflush(stream_);
        dup2(saved_, fd_);
        close(saved_);
        clearerr(stream_);
    }

private:
    FILE* stream_;
    int fd_;
    int saved_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    zr::cli::TurnBrokenOutputIntoWriteErrors();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zrtool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    if (argc != 3) {
        std::fprintf(stderr, "usage: zrtool_batch JOBS OUTDIR\n");
        return 2;
    }
    QFile jobs(QString::fromLocal8Bit(argv[1]));
    if (!jobs.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zrtool_batch: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray outDir = argv[2];
    while (!jobs.atEnd()) {
        const QByteArray line = jobs.readLine().chopped(1);
        if (line.isEmpty()) continue;
        QList<QByteArray> fields = line.split('\t');
        const QByteArray name = fields.takeFirst();
        QStringList arguments{QStringLiteral("zrtool")};
        for (const QByteArray& f : fields) arguments << QString::fromUtf8(f);
        int code;
        {
            Redirect out(stdout, outDir + "/" + name + ".out");
            Redirect err(stderr, outDir + "/" + name + ".err");
            code = zr::cli::Run(arguments);
        }
        QFile rc(QString::fromUtf8(outDir + "/" + name + ".rc"));
        if (!rc.open(QIODevice::WriteOnly)) return 1;
        rc.write(QByteArray::number(code));
    }
    return 0;
}
