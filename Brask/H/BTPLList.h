// Intrusive doubly linked lists of the container templates.
//
// A node carries one TSLink per list it can be in. A list owns no nodes: owners
// allocate and free them, and a node must leave its list (or the list be emptied)
// before it is freed; a link's destructor unlinks it, so destroying a node does
// that by itself. None of these classes locks; their owners guard them.
#pragma once

#include <cstdint>

#include "SErr.h"

// Source name of the reports raised inside the container templates.
#define BTPL_SOURCE "Brask/H/BTPL"

// Link offset of an explicit list whose owner sets the real offset at run time
// (ChangeLinkOffset) before the first node is linked.
#define BTPL_OFFSET_UNSET (-572662307)

// Link types of TSList::LinkNode.
#define BTPL_LINK_AFTER 1u   // after the existing node (null: at the front)
#define BTPL_LINK_BEFORE 2u  // before the existing node (null: at the end)

// Fatal assertion raised inside the container templates.
#define BTPL_ASSERT(expr)                                                                \
  do {                                                                                   \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, BTPL_SOURCE, __LINE__, #expr, 0, 1); \
  } while (0)

// One list membership. m_prevlink points at the previous link (a node's link or
// the list's terminator); m_next points at the next node, or at the end of the
// list holds the terminator's address with bit 0 set (node addresses are even).
// Both are null while the node is in no list.
template <class T>
class TSLink {
public:
  TSLink() = default;
  // A copied node starts outside every list; assigning a node keeps its own place.
  TSLink(const TSLink&) {}
  TSLink& operator=(const TSLink&) { return *this; }
  ~TSLink() { Unlink(); }

  bool IsLinked() const { return m_prevlink != nullptr; }

  // Takes the link out of its list; an unlinked link is left alone. Needs no
  // list: the link's offset inside its node is the distance from the node that
  // the previous link points at.
  void Unlink() {
    if (!m_prevlink) return;
    uintptr_t next = reinterpret_cast<uintptr_t>(m_next);
    TSLink* following;
    if (next & 1) {
      following = reinterpret_cast<TSLink*>(next & ~uintptr_t(1));
    } else {
      uintptr_t offset = reinterpret_cast<uintptr_t>(this) - reinterpret_cast<uintptr_t>(m_prevlink->m_next);
      following = reinterpret_cast<TSLink*>(next + offset);
    }
    following->m_prevlink = m_prevlink;
    m_prevlink->m_next = m_next;
    m_prevlink = nullptr;
    m_next = nullptr;
  }

  TSLink* m_prevlink = nullptr;
  T* m_next = nullptr;
};

// Base class of nodes of a TSList: the node's link is its first member.
template <class T>
class TSLinkedNode {
public:
  TSLink<T> m_link;
};

// Link policy of lists of TSLinkedNode records: the link of the base.
template <class T>
struct TSGetLink {
  static TSLink<T>* Link(T* node, int32_t) { return &static_cast<TSLinkedNode<T>*>(node)->m_link; }
};

// Link policy of explicit lists: the link lies at the list's byte offset in the node.
template <class T>
struct TSGetExplicitLink {
  static TSLink<T>* Link(T* node, int32_t offset) {
    // A list that still carries BTPL_OFFSET_UNSET (or any negative offset) has not
    // been told where its nodes keep their link.
    BTPL_ASSERT(offset >= 0);
    return reinterpret_cast<TSLink<T>*>(reinterpret_cast<uintptr_t>(node) + static_cast<uintptr_t>(offset));
  }
};

// Doubly linked list of T, whose links GetLink finds. The terminator link closes
// the ring: its m_next is the first node (its own address | 1 when empty), its
// m_prevlink the last link (itself when empty).
template <class T, class GetLink = TSGetLink<T>>
class TSList {
public:
  explicit TSList(int32_t linkoffset = 0) : m_linkoffset(linkoffset) { InitTerminator(); }
  // A list cannot share its nodes; moving takes them over (growing an array of lists).
  TSList(const TSList&) = delete;
  TSList& operator=(const TSList&) = delete;
  TSList(TSList&& source) : m_linkoffset(source.m_linkoffset) {
    InitTerminator();
    T* first = source.Head();
    if (!first) return;
    m_terminator.m_next = first;
    m_terminator.m_prevlink = source.m_terminator.m_prevlink;
    Link(first)->m_prevlink = &m_terminator;
    m_terminator.m_prevlink->m_next = EndMark();
    source.InitTerminator();
  }
  // Unlinks every node (none is freed).
  ~TSList() {
    UnlinkAll();
    // The terminator is no node link: clear it by hand so its destructor sees it unlinked.
    m_terminator.m_prevlink = nullptr;
    m_terminator.m_next = nullptr;
  }

  int32_t LinkOffset() const { return m_linkoffset; }
  TSLink<T>* Link(T* node) const { return GetLink::Link(node, m_linkoffset); }

  // First node, or null when empty.
  T* Head() const { return Unmark(m_terminator.m_next); }
  // The node after node, or null at the end.
  T* Next(T* node) const { return Unmark(Link(node)->m_next); }
  bool IsEmpty() const { return Head() == nullptr; }

  // Takes node out of whatever list it is in, then links it: BTPL_LINK_AFTER
  // existing (null: at the front) or BTPL_LINK_BEFORE existing (null: at the end).
  // Any other linktype is fatal. existing must be in this list and differ from node.
  void LinkNode(T* node, uint32_t linktype, T* existing = nullptr) {
    if (linktype != BTPL_LINK_AFTER && linktype != BTPL_LINK_BEFORE) {
      SErrSetFatalLocation(BTPL_SOURCE, 1620);
      SErrFatal("Invalid case: %s=%u", "linktype", linktype);
    }
    BTPL_ASSERT(node && node != existing);
    TSLink<T>* link = Link(node);
    link->Unlink();
    TSLink<T>* at = existing ? Link(existing) : &m_terminator;
    if (linktype == BTPL_LINK_AFTER) {
      link->m_next = at->m_next;
      link->m_prevlink = at;
      uintptr_t next = reinterpret_cast<uintptr_t>(at->m_next);
      TSLink<T>* following = (next & 1) ? reinterpret_cast<TSLink<T>*>(next & ~uintptr_t(1)) : Link(at->m_next);
      following->m_prevlink = link;
      at->m_next = node;
    } else {
      link->m_prevlink = at->m_prevlink;
      link->m_next = at->m_prevlink->m_next;
      at->m_prevlink->m_next = node;
      at->m_prevlink = link;
    }
  }

  // Takes node out of its list (which should be this one).
  void UnlinkNode(T* node) { Link(node)->Unlink(); }

  // Unlinks every node, first to last; frees none.
  void UnlinkAll() {
    while (T* node = Head()) Link(node)->Unlink();
  }

  // Sets where the nodes keep their link. A different offset first unlinks every
  // node and empties the list; an equal one changes nothing.
  void ChangeLinkOffset(int32_t linkoffset) {
    if (linkoffset == m_linkoffset) return;
    UnlinkAll();
    InitTerminator();
    m_linkoffset = linkoffset;
  }

private:
  T* EndMark() { return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(&m_terminator) | 1); }
  static T* Unmark(T* next) { return (reinterpret_cast<uintptr_t>(next) & 1) ? nullptr : next; }
  void InitTerminator() {
    m_terminator.m_prevlink = &m_terminator;
    m_terminator.m_next = EndMark();
  }

  int32_t m_linkoffset;
  TSLink<T> m_terminator;
};

// A list whose nodes keep their link at a byte offset given with the type;
// BTPL_OFFSET_UNSET leaves it to the owner's ChangeLinkOffset.
template <class T, int offset>
class TSExplicitList : public TSList<T, TSGetExplicitLink<T>> {
public:
  TSExplicitList() : TSList<T, TSGetExplicitLink<T>>(offset) {}
  TSExplicitList(TSExplicitList&& source) = default;
};
