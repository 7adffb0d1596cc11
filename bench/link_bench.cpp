// A full read and a full write against zrsim at line speed, divided by the wire time of the bytes
// exchanged: every received byte (the cable's echo of the host's bytes, which travel at the same time,
// and the radio's replies) at 10 bits a character at the baud of its phase. ratio = elapsed / wire.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <csignal>

#include "image/default_image.h"
#include "link/transfer_session.h"
#include "serial/serial_adapter.h"

using namespace zr;

namespace {

QString gDevice;

void Transfer(benchmark::State& state, TransferKind kind) {
    double elapsedTotal = 0, wireTotal = 0, worst = 0;
    for (auto _ : state) {
        SerialAdapter port;
        port.setPortName(gDevice);
        double wire = 0;
        QObject::connect(&port, &SerialAdapter::received,
                         [&](const QByteArray& bytes) { wire += bytes.size() * 10.0 / port.baud(); });
        SessionOptions options;
        options.kind = kind;
        options.image = QString::fromLatin1(DefaultImage().hex());
        options.transfer.autoRetries = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const SessionResult r = RunTransfer(port, options);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!r.ok) {
            state.SkipWithError(r.error.toUtf8().constData());
            return;
        }
        state.SetIterationTime(elapsed);
        elapsedTotal += elapsed;
        wireTotal += wire;
        worst = std::max(worst, elapsed / wire);
    }
    state.counters["wire_ms"] = 1000 * wireTotal / static_cast<double>(state.iterations());
    state.counters["ratio"] = elapsedTotal / wireTotal;
    state.counters["worst_ratio"] = worst;
}

void FullRead(benchmark::State& state) { Transfer(state, TransferKind::Read); }
void FullWrite(benchmark::State& state) { Transfer(state, TransferKind::Write); }

} // namespace

BENCHMARK(FullRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FullWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QProcess sim;
    sim.start(QStringLiteral(ZR_BINARY_DIR "/src/sim/zrsim"), {});
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "link_bench: zrsim did not start\n");
        return 1;
    }
    gDevice = QString::fromLocal8Bit(sim.readLine()).trimmed();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::kill(static_cast<pid_t>(sim.processId()), SIGTERM);
    sim.waitForFinished(5000);
    return 0;
}
