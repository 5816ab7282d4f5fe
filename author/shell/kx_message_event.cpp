/*
 * Turns a message number and its two parameters into a wx event and delivers it to a handler, at
 * once or through the handler's queue. One helper builds the event for both ways, so a handler
 * sees the same event either way.
 */
#include "shell/kx_message_event.h"

#include <memory>

#include "document/kx_message_ids.h"

namespace kx {

wxDEFINE_EVENT(KX_EVT_MESSAGE, KXMessageEvent);

KXMessageEvent::KXMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
    : wxEvent(static_cast<int>(message), KX_EVT_MESSAGE), wParam_(wParam), lParam_(lParam) {}

namespace {

wxEvent* MakeEvent(wxEvtHandler& handler, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t lParam) {
    if (message == WM_COMMAND) {
        // Only the low 16 bits of wParam are the command id: 0x18055 becomes 0x8055.
        auto* command = new wxCommandEvent(wxEVT_MENU, static_cast<int>(wParam & 0xFFFF));
        command->SetEventObject(&handler);
        return command;
    }
    auto* event = new KXMessageEvent(message, wParam, lParam);
    event->SetEventObject(&handler);
    return event;
}

}  // namespace

std::intptr_t SendKXMessage(wxEvtHandler& handler, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    std::unique_ptr<wxEvent> event(MakeEvent(handler, message, wParam, lParam));
    handler.ProcessEvent(*event);
    // A menu event has no answer field, so a sent WM_COMMAND returns 0.
    if (auto* answer = dynamic_cast<KXMessageEvent*>(event.get())) return answer->GetResult();
    return 0;
}

void PostKXMessage(wxEvtHandler& handler, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t lParam) {
    // QueueEvent takes ownership of the event.
    handler.QueueEvent(MakeEvent(handler, message, wParam, lParam));
}

}  // namespace kx
