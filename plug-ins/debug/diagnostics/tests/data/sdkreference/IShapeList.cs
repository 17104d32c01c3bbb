		public Sint32	GetCount()
		{
			return (Sint32)YardlowProxy.doCall( fInterfaceID, 0 );
		}

		public object	GetName(Sint32 index, ref string outName)
		{
			object prm_obj_1 = outName;
			object theResultValue = (object)YardlowProxy.doCall( fInterfaceID, 1, index, prm_obj_1 );
			outName = (string) prm_obj_1;
			return theResultValue;
		}

		public object	SetName(Sint32 index, string name, bool notify)
		{
			return (object)YardlowProxy.doCall( fInterfaceID, 2, index, name, notify );
		}

		public bool	IsEmpty()
		{
			return (bool)YardlowProxy.doCall( fInterfaceID, 3 );
		}

		public object	GetData(ref object lockValue, uint flags)
		{
			object prm_obj_0 = lockValue;
			object theResultValue = (object)YardlowProxy.doCall( fInterfaceID, 4, prm_obj_0, flags );
			lockValue = (object) prm_obj_0;
			return theResultValue;
		}

		public object	GetBounds(ref WorldPt outMin, ref WorldPt outMax, double values)
		{
			object prm_obj_0 = outMin;
			object prm_obj_1 = outMax;
			object theResultValue = (object)YardlowProxy.doCall( fInterfaceID, 5, prm_obj_0, prm_obj_1, values );
			outMin = (WorldPt) prm_obj_0;
			outMax = (WorldPt) prm_obj_1;
			return theResultValue;
		}

		public void	Move(WorldPt offset, ushort steps, Sint32 Undefined0)
		{
			YardlowProxy.doCall( fInterfaceID, 6, offset, steps, Undefined0 );
		}

		public object	Find(string inValue, ref Sint32 outValue)
		{
			object prm_obj_1 = outValue;
			object theResultValue = (object)YardlowProxy.doCall( fInterfaceID, 7, inValue, prm_obj_1 );
			outValue = (Sint32) prm_obj_1;
			return theResultValue;
		}

