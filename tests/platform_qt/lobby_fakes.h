#pragma once
// Recording stand-ins for the ports a test does not exercise, so that a real Lobby can be built
// around the adapter under test, and a waiting helper that keeps the event loop running.

#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/event_loop.h"
#include "tests/support/recording_ports.h"
#include "core/lobby_client.h"

namespace hangarnet::testing {

class FakeScreen : public Screen {
  public:
    std::vector<std::string> warnings, errors;
    int minimised = 0;

    void RepaintGrid(int) override {}
    void ShowSlotName(int, std::string_view) override {}
    void RepaintUserList() override {}
    void StateChanged() override {}
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    // Answers yes to every question, so flows that ask first always go ahead.
    bool Confirm(std::string_view) override { return true; }
    void OpenSeatMenu(bool) override {}
    void OpenUserMenu() override {}
    void ShowRoomWindow() override {}
    // An empty result, the answer given when no colour is chosen.
    std::optional<Colour> ChooseColour() override { return std::nullopt; }
    void ShowPagerWindow() override {}
    bool PagerWindowVisible() const override { return false; }
    void FocusPagerMessage() override {}
    void ShowStatWindow() override {}
    void FocusNick() override {}
    void FocusUserList() override {}
    void MinimiseApplication() override { ++minimised; }
};

class FakeSimulatorHost : public SimulatorHost {
  public:
    // Every file is reported present, so checks for the simulator's files never stop a test.
    bool FileExists(const std::string&) override { return true; }
    std::optional<std::string> ReadRegistryDirectory() override { return std::nullopt; }
    void StartCommandLine(const std::string&) override {}
    bool IsProcessRunning(std::string_view) override { return false; }
};

class FakeSocket : public LobbySocket {
  public:
    void Open(const std::string&, int) override {}
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Write(std::string_view) override {}
};

}  // namespace hangarnet::testing
