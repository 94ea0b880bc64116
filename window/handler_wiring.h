#pragma once

#include "window/design.h"
#include "window/window_behaviour.h"

#include <array>
#include <variant>

namespace linkstow {

// One of the behaviour's design-named handlers of a control or menu item.
using Handler = void (WindowBehaviour::*)();

// Which button's click and which menu item's choice runs which handler; every other control and
// item runs none. Each shell wires its widgets from this table.
struct HandlerWiring
{
    std::variant<design::Control, design::MenuItem> source;
    Handler handler;
};

inline constexpr std::array<HandlerWiring, 8> kHandlerWiring { {
    { design::Control::ButtonParse, &WindowBehaviour::ButtonParseClick },
    { design::Control::ButtonSave, &WindowBehaviour::ButtonSaveClick },
    { design::Control::ButtonSaveIn, &WindowBehaviour::ButtonSaveInClick },
    { design::Control::ButtonExit, &WindowBehaviour::ButtonExitClick },
    { design::MenuItem::Automatic, &WindowBehaviour::AutomaticClick },
    { design::MenuItem::Before, &WindowBehaviour::BeforeClick },
    { design::MenuItem::After, &WindowBehaviour::AfterClick },
    { design::MenuItem::SkipHTML, &WindowBehaviour::SkipHTMLClick },
} };

// The handler that the control or menu item runs; nullptr for none.
template<typename Source> constexpr Handler handlerOf(Source source)
{
    for (const HandlerWiring& wiring : kHandlerWiring) {
        if (const Source* wired = std::get_if<Source>(&wiring.source); wired != nullptr && *wired == source)
            return wiring.handler;
    }
    return nullptr;
}

} // namespace linkstow
