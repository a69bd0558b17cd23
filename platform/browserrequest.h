#pragma once

// What a page asks the browser to load, as the engine tells the program.
// The values travel between the program and the browser module as plain
// numbers.
enum class BrowserRequest {
    Page,       // the page itself, in the browser's own frame
    Frame,      // a frame inside a page
    Picture,    // a picture, or the page's icon
    Stylesheet, // a style sheet of a page
    Script,     // a script file of a page
    ByScript,   // a page's script reads it (XMLHttpRequest or fetch)
    Other,      // anything else: fonts, media, plug-ins, workers, ...
};
