#pragma once

#include "core/CCObject.h"

class CCArray;
class CCString;

// One help topic read from its file: a title and the paragraphs, headings and pictures in the
// order the help screen lays them out.
class Help : public CCObject
{
public:
    Help();
    ~Help() override;

    // Reads the topic file (a bare name, through the search paths, so a downloaded copy wins).
    // 0, logged as "Help failed to init", when the name has a folder part or "..", the file is
    // missing or not XML, the root lacks "title", or an item lacks its attribute (the items before
    // it stay). Reading a second file appends its items.
    int initWithFile(const char* fileName);

    // Null until read.
    virtual CCString* getTitle() const { return m_title; }
    // HelpItemText, HelpItemTitle and HelpItemImage objects; never null.
    virtual CCArray* getItems() const { return m_items; }

private:
    CCString* m_title = nullptr;
    CCArray* m_items;
};
