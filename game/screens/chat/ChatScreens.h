#pragma once

// The chat screens other areas reach by name: "BrennmarChatPanel" (value the language channel id,
// object the CCArray of chat lines), "ChatOptionLayer" (0, the Chat whose sender it acts on) and
// "SelectLanguageLayer" (0, null).
void registerChatScreens();
