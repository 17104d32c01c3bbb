	class Params:
		this = Threadle.Node("Add", "Add", "The sum of two numbers.", linksObjects=False)
		a = Threadle.InPort("A", "first number", default=0.0)
		b = Threadle.InPort("B", "second number", default=0.0)
		sum = Threadle.OutPort("Sum")
	def RunNode(self):
		self.Params.sum.value = self.Params.a.value + self.Params.b.value
