// The private window messages of the authoring program as wx events, and the commands as
// menu events, so that the windows' event tables use the fixed message and command ids.
#pragma once

#include <wx/event.h>

#include <cstdint>

namespace kx {

/// One private window message (WM_KX_... and its sisters): the message value is the event id,
/// so an event table routes it with EVT_KX_MESSAGE(value, handler). A handler answers through
/// SetResult; the sender reads the answer after a synchronous send. Unhandled, the answer is 0.
class KXMessageEvent : public wxEvent {
public:
    KXMessageEvent(std::uint32_t message = 0, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    [[nodiscard]] std::uint32_t GetMessage() const { return static_cast<std::uint32_t>(GetId()); }
    [[nodiscard]] std::uintptr_t GetWParam() const { return wParam_; }
    [[nodiscard]] std::intptr_t GetLParam() const { return lParam_; }
    [[nodiscard]] std::intptr_t GetResult() const { return result_; }
    void SetResult(std::intptr_t result) { result_ = result; }

    [[nodiscard]] wxEvent* Clone() const override { return new KXMessageEvent(*this); }

private:
    std::uintptr_t wParam_;
    std::intptr_t lParam_;
    std::intptr_t result_ = 0;
};

wxDECLARE_EVENT(KX_EVT_MESSAGE, KXMessageEvent);

typedef void (wxEvtHandler::*KXMessageEventFunction)(KXMessageEvent&);
#define KXMessageEventHandler(func) wxEVENT_HANDLER_CAST(::kx::KXMessageEventFunction, func)
/// Routes the private window message `message` (a value of kx_message_ids.h) to func.
#define EVT_KX_MESSAGE(message, func) \
    wx__DECLARE_EVT1(::kx::KX_EVT_MESSAGE, static_cast<int>(message), KXMessageEventHandler(func))

/// Delivers a message to handler at once and returns the answer. WM_COMMAND becomes a menu
/// event with the command id (wParam), which the handler's event table takes like any command.
std::intptr_t SendKXMessage(wxEvtHandler& handler, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);
/// Queues the same for handler's next turn of the event loop.
void PostKXMessage(wxEvtHandler& handler, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t lParam);

}  // namespace kx
