#pragma once

// For the tests that print from the results window against the private
// scheduler: a queue of the test's, the server's default, perhaps behind a
// gate, and the window showing the scores, ready for Printout.

#include "categoryscores.h"
#include "cupsprinter.h"
#include "printtestenvironment.h"
#include "printtimings.h"
#include "privatecupsd.h"
#include "scorelists.h"
#include "servergate.h"
#include "tform2.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

struct PrintSceneSetup
{
    QString queue{};
    QStringList queueOptions{}; // lpadmin's, for the queue
    QStringList backendMode{}; // the queue's backend's, see PrivateCupsd::setBackendMode()
    // The program's requests go through a gate, open until the test closes it.
    bool gated = false;
    // The bound of the window's print jobs; the program's where none is
    // given. The other times are the tests' quick ones.
    std::optional<std::chrono::milliseconds> timeout{};
    // All the window's times, where the test needs the program's own.
    std::optional<JobTimings> timings{};
};

struct PrintScene
{
    QString error; // why the scene could not be set up; empty where it was
    std::unique_ptr<ServerGate> gate;
    std::unique_ptr<TForm2> form;
};

inline PrintScene setUpPrintScene(PrivateCupsd &cupsd, PrintTestEnvironment &environment,
                                  const PrintSceneSetup &setup, const CategoryScores &scores)
{
    PrintScene scene;
    scene.error = cupsd.addPdfQueue(setup.queue, setup.queueOptions);
    if (scene.error.isEmpty())
        scene.error = cupsd.setServerDefault(setup.queue);
    // Also where none is asked for: the queue's folder outlives the queue,
    // and with it an earlier test's mode.
    if (scene.error.isEmpty())
        scene.error = cupsd.setBackendMode(setup.queue, setup.backendMode);
    if (scene.error.isEmpty() && setup.gated) {
        scene.gate = std::make_unique<ServerGate>(cupsd.socketPath(),
                                                  cupsd.folder() + QStringLiteral("/gate.sock"));
        scene.error = scene.gate->listen();
        environment.pointAt(scene.gate->socketPath());
    }
    if (!scene.error.isEmpty())
        return scene;
    scene.form = std::make_unique<TForm2>(setup.timings.value_or(
        quickPrintTimings(setup.timeout.value_or(QuickPrintTimings.timeout))));
    scene.form->Show(scores, SomeCompletionTime);
    return scene;
}
