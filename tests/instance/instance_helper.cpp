// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the game without its windows, for the tests that start it
// twice: `instance_helper DATADIR HEXPATH` decides as the game does and
// prints "running", "handed-over" or "read-only: WHY". Running, it prints
// "received HEXPATH" for each path handed to it and ends when its standard
// input closes.

#include "single_instance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: instance_helper DATADIR HEXPATH\n";
        return 2;
    }
    using morvane::StartDecision;
    const StartDecision decision = morvane::DecideStart(argv[1], QByteArray::fromHex(argv[2]).toStdString());
    switch (decision.role) {
    case StartDecision::Role::HandedOver:
        std::cout << "handed-over" << std::endl;
        return 0;
    case StartDecision::Role::ReadOnly:
        std::cout << "read-only: " << *decision.why << std::endl;
        return 3;
    case StartDecision::Role::Running:
        break;
    }
    QObject::connect(decision.server.get(), &morvane::InstanceServer::handedOver, [](const std::string& path) {
        std::cout << "received " << QByteArray::fromStdString(path).toHex().toStdString() << std::endl;
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    if (decision.why)
        std::cerr << "instance_helper: " << *decision.why << '\n';
    std::cout << "running" << std::endl;
    return QCoreApplication::exec();
}
