	class Params:
		this = Threadle.Node("Rectangle", "Rectangle", "A rectangle of the given width and height at the given point.")
		width = Threadle.InPort("Width", "width of the rectangle", default=10.0)
		height = Threadle.OIPReal("Height", 20.0)
		x = Threadle.OIPReal("X", 0.0)
		y = Threadle.OIPReal("Y", 20.0)
		rect = Threadle.OutPort("Rectangle")
	def RunNode(self):
		x, y = self.Params.x.value, self.Params.y.value
		self.Params.rect.value = ys.Rect(x, y, x + self.Params.width.value, y + self.Params.height.value)
