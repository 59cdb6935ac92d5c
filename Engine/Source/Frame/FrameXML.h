// The interface loader: tables of contents, XML files with their includes,
// scripts and templates, and frames made by factories keyed by XML tag. Problems
// of the interface files go to a status and loading goes on; nothing in a layout
// file can end the program.
#pragma once

#include <cstdint>

#include "Base/Status.h"

class CLayoutFrame;
class CSimpleFontString;
class CSimpleFrame;
class CSimpleTexture;
class XMLNode;
class XMLTree;

// Nesting limit of frames, templates and includes; deeper is a status error.
#define FRAMEXML_MAX_DEPTH 100u

// A status that can also print: the text (at most 511 characters) goes to the console.
class CFrameXMLStatus : public CStatus {
public:
  virtual void Prefix(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

typedef CSimpleFrame* (*FrameXML_Factory)(CSimpleFrame* parent);

// Loads every XML file a table of contents lists; 0 when it cannot be read. A
// null status is the default status.
int FrameXMLLoadTOC(const char* path, CStatus* status);
// Loads one XML file: its includes, scripts, templates and frames.
int FrameXMLLoadFile(const char* path, CStatus* status);
XMLTree* FrameXML_ParseFile(const char* path, CStatus* status);
CSimpleFrame* FrameXML_CreateFrame(const XMLNode* node, CSimpleFrame* parent, CStatus* status);
// A texture or font string of frame (ARTWORK, shown), named and read from the
// element, anchored to the frame when the element gives no anchor. The frame owns it.
CSimpleTexture* FrameXML_CreateTexture(const XMLNode* node, CSimpleFrame* frame, CStatus* status);
CSimpleFontString* FrameXML_CreateFontString(const XMLNode* node, CSimpleFrame* frame, CStatus* status);
// A tag registered twice is fatal ("Frame type is already registered").
int FrameXMLRegisterFactory(const char* tag, FrameXML_Factory factory);
void FrameXML_UnregisterFactories();
// Registers "Frame", then the widget tags through the hook the widget library sets.
int FrameXMLRegisterBuiltins();
void FrameXML_SetWidgetFactories(void (*registerFactories)());
void FrameXML_SetProgressCallback(void (*callback)(float fraction, int parameter), int parameter);
void FrameXML_SetDebugLevel(int level);
int FrameXML_GetDebugLevel();
// Whether a path named by interface data may be read: inside "Interface\", no
// ".." component, not absolute, no drive.
bool FrameXML_IsInterfacePath(const char* path);

// Templates ("virtual" elements) by name, any case; the first definition wins.
void FrameXML_AddVirtualFrame(const XMLNode* node, const char* name, CStatus* status);
const XMLNode* FrameXML_GetVirtualFrame(const char* name);
// Loads the template named by the element's "inherits" into frame first. False
// when the chain comes back to a template being loaded or runs too deep.
bool FrameXML_LoadInherited(CLayoutFrame* frame, const XMLNode* node, CStatus* status);
// Forgets every template and frees every parsed document.
void FrameXML_FreeDocuments();
