// A small interface header of the SDK's form: namespaces, forward
// declarations, a skipped struct and enum, one interface with pure virtual
// methods of every parameter form the reference tool reads.
#pragma once

namespace Yardlow
{
	namespace Shapes
	{
		class IShapeList;
		struct SShapeInfo
		{
			Sint32 fCount;
		};
		enum EShapeKind
		{
			eShapeKind_Line,
			eShapeKind_Arc
		};
		static const Sint32 kMaxShapes = 100;

		/* The shapes of one layer,
		   counted from 0. */
		class DYNAMIC_ATTRIBUTE IShapeList : public IYDUnknown
		{
		public:
			virtual Sint32		YCOM_CALLTYPE	GetCount() = 0;
			virtual YCOMError	YCOM_CALLTYPE	GetName(Sint32 index, TXString& outName) = 0; // by index
			virtual YCOMError	YCOM_CALLTYPE	SetName(Sint32 index, const TXString& name, bool notify = true) = 0;
			virtual bool		YCOM_CALLTYPE	IsEmpty(void) const = 0;
			virtual void*		YCOM_CALLTYPE	GetData(void* lock, Uint32 flags = (Uint32) 0) = 0;
			virtual YCOMError	YCOM_CALLTYPE	GetBounds(WorldPt& outMin, WorldPt& outMax, double values[4]) = 0;
			virtual void		YCOM_CALLTYPE	Move(const WorldPt& offset, unsigned short steps, Sint32) = 0;
			virtual YCOMError	YCOM_CALLTYPE	Find(const TXString& in, Sint32& out) = 0;
		};
	}
}
