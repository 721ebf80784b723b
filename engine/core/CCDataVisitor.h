#pragma once

class CCObject;
class CCBool;
class CCInteger;
class CCDouble;
class CCString;
class CCArray;
class CCDictionary;
class CCSet;

// Double dispatch over the value classes: each class's acceptVisitor calls its own overload.
class CCDataVisitor
{
public:
    virtual ~CCDataVisitor();
    virtual void visitObject(const CCObject* object) = 0;
    virtual void visit(const CCBool* value) = 0;
    virtual void visit(const CCInteger* value) = 0;
    virtual void visit(const CCDouble* value) = 0;
    virtual void visit(const CCString* value) = 0;
    virtual void visit(const CCArray* value) = 0;
    virtual void visit(const CCDictionary* value) = 0;
    virtual void visit(const CCSet* value) = 0;
};
