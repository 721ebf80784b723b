#pragma once

#include <string>

#include "core/CCDataVisitor.h"

// Renders a tree of containers and values as tab-indented text.
class CCPrettyPrinter : public CCDataVisitor
{
public:
    explicit CCPrettyPrinter(int indentLevel = 0);

    void visitObject(const CCObject* object) override;
    void visit(const CCBool* value) override;
    void visit(const CCInteger* value) override;
    void visit(const CCDouble* value) override;
    void visit(const CCString* value) override;
    void visit(const CCArray* value) override;
    void visit(const CCDictionary* value) override;
    void visit(const CCSet* value) override;

    virtual void clear();
    virtual std::string getResult();

    // Not negative.
    void setIndentLevel(int indentLevel);

private:
    // Writes the frame shared by the containers. forEach calls the function it is given with
    // each element's prefix and the element, which a printer one level deeper renders.
    template <typename ForEach>
    void appendContainer(const char* tag, const char* after, ForEach forEach);

    int m_nIndentLevel = 0;
    std::string m_sIndentStr;
    std::string m_sResult;
};
